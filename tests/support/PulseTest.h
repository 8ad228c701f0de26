#pragma once

#include "platform/pulse/PulseContext.h"

#include <QTest>

// The capture tests need the PulseAudio server that scripts/test starts. A
// missing server is a failure, not a reason to skip.
#define QUILLORY_REQUIRE_PULSE()                                                                   \
    do {                                                                                           \
        PulseContext probe;                                                                        \
        const int pulseError = probe.connect();                                                    \
        QVERIFY2(pulseError == 0,                                                                  \
                 qPrintable(QStringLiteral("no PulseAudio server (%1); run the tests through "     \
                                           "scripts/test, which starts one")                       \
                                .arg(PulseContext::errorText(pulseError))));                       \
    } while (false)

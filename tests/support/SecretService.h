#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

// The keyring tests need a running Secret Service (scripts/test starts an
// unlocked one); without it they fail rather than pass for want of a keyring.
inline bool secretServiceIsRunning() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

#define QUILLORY_REQUIRE_SECRET_SERVICE()                                                          \
    QVERIFY2(secretServiceIsRunning(),                                                             \
             "no Secret Service on the session bus: run the tests through scripts/test")

#pragma once

#include <QMetaType>
#include <QString>

// One result of the recognizer: the text heard in the audio from `start` to
// `end` (seconds from the start of the file). A final result is settled; a
// partial one may still change and only tells how far the analysis got.
struct SpeechResult {
    bool isFinal = false;
    QString text;
    double start = 0;
    double end = 0;
};

Q_DECLARE_METATYPE(SpeechResult)

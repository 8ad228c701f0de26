#pragma once

#include "platform/speech/SpeechError.h"
#include "platform/speech/SpeechResult.h"

#include <QObject>
#include <QString>

// Analyses one audio file for one language and reports on the thread that
// owns it. Results come in order through `result`, and end with
// `resultsEnded` once the analyzer has finished (finalized or cancelled).
//
// Use: analyzeSequence(path) answers analysisReturned or analysisFailed;
// then either finalizeAndFinish(through), which settles the open utterance
// and answers finalized or finalizeFailed, or cancelAndFinishNow(), which
// stops at once and drops whatever has not been delivered yet.
class SpeechAnalyzer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void analyzeSequence(const QString &path) = 0;
    virtual void finalizeAndFinish(double through) = 0;
    virtual void cancelAndFinishNow() = 0;

signals:
    void result(const SpeechResult &result);
    void resultsEnded();
    // hasSamples false: the file held no audio samples, and there is no
    // last sample time.
    void analysisReturned(bool hasSamples, double lastSampleTime);
    void analysisFailed(const SpeechError &error);
    void finalized();
    void finalizeFailed(const SpeechError &error);
};

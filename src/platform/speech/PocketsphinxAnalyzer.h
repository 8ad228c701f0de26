#pragma once

#include "platform/speech/SpeechAnalyzer.h"
#include "platform/speech/SpeechModels.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The analyzer on pocketsphinx: one worker thread decodes the file with
// AudioFileReader and feeds the recognizer, cutting an utterance wherever
// the recognizer's voice detection hears a pause. Each utterance becomes a
// final result written as one sentence (UtteranceText: capitalised, a full
// stop, a leading space so that joined results keep their words apart);
// about once a second of audio a partial result tells how far the analysis
// got.
class PocketsphinxAnalyzer : public SpeechAnalyzer {
    Q_OBJECT
public:
    explicit PocketsphinxAnalyzer(SpeechModels::Model model, QObject *parent = nullptr);
    ~PocketsphinxAnalyzer() override;

    void analyzeSequence(const QString &path) override;
    void finalizeAndFinish(double through) override;
    void cancelAndFinishNow() override;

private:
    enum class Command { None, Finalize, Cancel };

    void run(QString path);
    void post(std::function<void()> emitter);

    SpeechModels::Model m_model;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    bool m_finished = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Command m_command = Command::None;
    double m_through = 0;
};

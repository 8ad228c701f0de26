#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CafWriter;
class PulseCapture;

// Records the default input into one segment file (16-bit little-endian PCM,
// 16000 samples per second, one channel) and meters it as it goes.
//
// Made, started and stopped on the main thread; the audio is written on the
// stream's own thread as it arrives, straight to the file, so a crash keeps
// everything written so far. One recorder serves one file.
class MicrophoneRecorder {
public:
    // Silence, and the floor of the meter, in dB below full scale.
    static constexpr float silencePower = -160.0f;

    explicit MicrophoneRecorder(QString path);
    ~MicrophoneRecorder(); // stops
    MicrophoneRecorder(const MicrophoneRecorder &) = delete;
    MicrophoneRecorder &operator=(const MicrophoneRecorder &) = delete;

    // Why a recording stopped by itself.
    enum class Failure {
        none,
        inputStopped, // its device went away, the server quit
        diskFull,     // the file could not take more audio: no space left
        writeFailed,  // the file could not take more audio otherwise
    };

    // Called on the stream's thread, at most once, when the input stops
    // delivering or the file stops taking audio (failure() says which). Set
    // before record().
    void setFailureHandler(std::function<void()> handler);
    Failure failure() const;

    // Creates the file and starts recording from the default input; false
    // when either fails, and then the file is removed again. Returns once
    // the first audio has reached the file (or, from a server that sends
    // nothing, after firstAudioWaitMs), so that whatever is said once the
    // recording shows as started is kept.
    bool record();
    static constexpr int firstAudioWaitMs = 1000;
    // Stops and closes the file with its final length. Safe more than once.
    void stop();
    // True from a successful record() until stop() or a failure.
    bool isRecording() const;

    // The average power in dB of the audio recorded since the previous call
    // (-160 to 0); the previous reading again when nothing new arrived.
    float averagePower();

    const QString &path() const { return m_path; }

private:
    void onBlock(const int16_t *samples, size_t count);
    void failOnce(Failure why);

    QString m_path;
    std::unique_ptr<PulseCapture> m_capture;
    std::unique_ptr<CafWriter> m_file;
    std::function<void()> m_failureHandler;
    bool m_recording = false;

    // Shared between the stream's thread and the main thread.
    mutable std::mutex m_meterLock;
    double m_sumOfSquares = 0;
    int64_t m_sampleCount = 0;
    Failure m_failure = Failure::none;
    bool m_gotAudio = false;
    std::condition_variable m_firstAudio;
    float m_lastPower = silencePower;
};

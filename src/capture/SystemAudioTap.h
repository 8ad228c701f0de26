#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CallAudioWriter;
class PulseCapture;
struct PulseSinkInfo;

// One capture of everything the computer plays into one call-audio clip.
// It records the monitor of the default output, so the sound still reaches
// the user and this program's own sound is captured too.
//
// Start and stop run on the main thread; the audio arrives and is written on
// the capture's own thread (its PulseAudio connection's loop). A capture
// serves one clip: made, started once, stopped, dropped.
class SystemAudioTap {
public:
    enum class Output { headphones, speakers };

    // Why a start failed; never shown to the user. `step` names what failed
    // ("output device": reading the default output, "output UID": its monitor
    // source, "create device": making the stream, "create IO proc":
    // connecting it, "start": the stream beginning to record); `status` is
    // the PulseAudio error code (0 when the call answered without a value).
    struct Failure {
        int32_t status = 0;
        QString step;
    };

    // A start fails either at one of the steps above or because the clip file
    // could not be made; then `failure` is empty and `writerError` says why.
    struct StartError {
        std::optional<Failure> failure;
        QString writerError;
    };

    // The name the server shows for the capture stream.
    static const QString streamName;

    SystemAudioTap();
    ~SystemAudioTap(); // stops
    SystemAudioTap(const SystemAudioTap &) = delete;
    SystemAudioTap &operator=(const SystemAudioTap &) = delete;

    // Starts recording into a new clip at clipPath. After a failure, what was
    // made stays until stop().
    bool start(const QString &clipPath, StartError *error = nullptr);

    // Ends the capture: the stream is disconnected, a block being written is
    // waited for, then the clip is closed. Nothing is written after it
    // returns. Safe after a partial or failed start, and more than once.
    void stop();

    // The monitor source of the default output, which records what it plays.
    // Empty with *failure set when it cannot be read.
    QString defaultOutputUID(Failure *failure = nullptr);

    // Headphones or speakers, from the default output device. Never fails: an
    // output that cannot be read counts as headphones.
    static Output detectOutput();
    // The decision itself, for a sink as read (null: it could not be read).
    static Output outputFor(const PulseSinkInfo *sink);
    // The text the name rules look at: the sink's description, with its
    // form factor ("headphone", "speaker", "tv", ...) when it declares one.
    static QString deviceName(const PulseSinkInfo &sink);

private:
    std::unique_ptr<PulseCapture> m_capture;
    // Set before the stream is connected; from then on touched only on the
    // capture's thread, or after the stream is gone.
    std::unique_ptr<CallAudioWriter> m_writer;
};

#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class PulseContext;
struct pa_stream;

// A record stream in the one format every capture here uses: signed 16-bit
// little-endian samples, 16000 per second, one channel. The server converts
// whatever the source delivers (rate, channels) into it.
//
// Each step returns 0 or a PulseAudio error code, so a caller can tell which
// step failed. The block handler runs on the context's thread, one block at a
// time, with the context's lock held; close() takes that lock, so it waits
// for a block in progress and no block arrives after it returns.
class PulseRecordStream {
public:
    static constexpr int sampleRate = 16000;

    using BlockHandler = std::function<void(const int16_t *samples, size_t count)>;
    // Called on the context's thread, once, when a stream that was recording
    // stops on the server's side (its source went away, the server quit).
    using FailureHandler = std::function<void()>;

    struct Options {
        // Stay on the named source when the default changes; without it the
        // server moves the stream to the new default.
        bool dontMove = false;
        // How much audio one block holds, in milliseconds.
        int blockMs = 100;
        FailureHandler failed;
    };

    explicit PulseRecordStream(PulseContext &context);
    ~PulseRecordStream();
    PulseRecordStream(const PulseRecordStream &) = delete;
    PulseRecordStream &operator=(const PulseRecordStream &) = delete;

    // Makes the stream with the name the server shows for it.
    int create(const QString &streamName);
    // Connects it to a source (empty: the default input); blocks go to
    // handler from then on.
    int connect(const QString &sourceName, BlockHandler handler, const Options &options);
    // Waits until the stream records, or has failed.
    int waitUntilReady();
    // Disconnects and drops the stream. Safe at any point and more than once;
    // must not be called from the block handler.
    void close();

    bool isOpen() const { return m_stream != nullptr; }

private:
    static void onState(pa_stream *stream, void *self);
    static void onRead(pa_stream *stream, size_t bytes, void *self);

    PulseContext &m_context;
    pa_stream *m_stream = nullptr;
    bool m_connected = false;
    BlockHandler m_handler;
    FailureHandler m_failed;
    bool m_wasReady = false;
    std::vector<int16_t> m_silence; // stands in for a gap the server reports
};

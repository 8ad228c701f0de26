#pragma once

#include "platform/audio/MonoDownmixer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class PulseContext;
struct pa_stream;

// A record stream on one source, in that source's own sample rate and
// channel map (and its sample format, or the nearest one FFmpeg reads), so
// the server neither resamples nor mixes for us. The blocks it hands over are
// already in the one format every capture here stores: signed 16-bit
// samples, 16000 per second, one channel, the channels averaged
// (MonoDownmixer).
//
// Each step returns 0 or a PulseAudio error code, so a caller can tell which
// step failed. The block handler runs on the context's thread, one block at a
// time, with the context's lock held; close() takes that lock, so it waits
// for a block in progress and no block arrives after it returns.
class PulseRecordStream {
public:
    using BlockHandler = std::function<void(const int16_t *samples, size_t count)>;
    // Called on the context's thread, once, when a stream that was recording
    // stops on the server's side (its source went away, the server quit).
    using FailureHandler = std::function<void()>;

    struct Options {
        // Stay on the named source when the default changes; without it the
        // server moves the stream to the new default.
        bool dontMove = false;
        // How much audio one block holds, in milliseconds.
        int blockMs = 50;
        FailureHandler failed;
    };

    explicit PulseRecordStream(PulseContext &context);
    ~PulseRecordStream();
    PulseRecordStream(const PulseRecordStream &) = delete;
    PulseRecordStream &operator=(const PulseRecordStream &) = delete;

    // Reads the source's format and makes a stream in it, with the name the
    // server shows for it.
    int create(const QString &sourceName, const QString &streamName);
    // Connects the stream to its source; blocks go to handler from then on.
    int connect(BlockHandler handler, const Options &options);
    // Waits until the stream records, or has failed.
    int waitUntilReady();
    // Hands the last converted samples to the handler, then disconnects and
    // drops the stream. Safe at any point and more than once; must not be
    // called from the block handler.
    void close();

    bool isOpen() const { return m_stream != nullptr; }

private:
    static void onState(pa_stream *stream, void *self);
    static void onRead(pa_stream *stream, size_t bytes, void *self);
    void deliver(const void *frames, size_t frameCount);

    PulseContext &m_context;
    pa_stream *m_stream = nullptr;
    QString m_source;
    bool m_connected = false;
    BlockHandler m_handler;
    FailureHandler m_failed;
    bool m_wasReady = false;
    MonoDownmixer m_downmixer;
    std::vector<int16_t> m_converted;
    std::vector<char> m_silence; // stands in for a gap the server reports
};

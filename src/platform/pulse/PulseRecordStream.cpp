#include "platform/pulse/PulseRecordStream.h"

#include "platform/pulse/PulseContext.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

PulseRecordStream::PulseRecordStream(PulseContext &context) : m_context(context) {}

PulseRecordStream::~PulseRecordStream() {
    close();
}

int PulseRecordStream::create(const QString &streamName) {
    if (m_stream)
        return PA_ERR_EXIST;
    if (!m_context.isConnected())
        return m_context.lastError();
    PulseContext::Locker locker(m_context);
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = sampleRate;
    spec.channels = 1;
    pa_channel_map map;
    pa_channel_map_init_mono(&map);
    m_stream = pa_stream_new(m_context.context(), streamName.toUtf8().constData(), &spec, &map);
    if (!m_stream)
        return pa_context_errno(m_context.context());
    pa_stream_set_state_callback(m_stream, onState, this);
    return 0;
}

int PulseRecordStream::connect(const QString &sourceName, BlockHandler handler,
                               const Options &options) {
    if (!m_stream)
        return PA_ERR_BADSTATE;
    PulseContext::Locker locker(m_context);
    if (m_connected)
        return PA_ERR_BADSTATE;
    m_handler = std::move(handler);
    m_failed = options.failed;
    m_wasReady = false;
    pa_stream_set_read_callback(m_stream, onRead, this);

    // Ask for blocks of the given length so the thread wakes rarely.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(sampleRate * sizeof(int16_t) * options.blockMs / 1000);
    int flags = PA_STREAM_ADJUST_LATENCY;
    if (options.dontMove)
        flags |= PA_STREAM_DONT_MOVE;
    const QByteArray source = sourceName.toUtf8();
    if (pa_stream_connect_record(m_stream, source.isEmpty() ? nullptr : source.constData(), &attr,
                                 pa_stream_flags_t(flags)) < 0)
        return pa_context_errno(m_context.context());
    m_connected = true;
    return 0;
}

int PulseRecordStream::waitUntilReady() {
    if (!m_stream || !m_connected)
        return PA_ERR_BADSTATE;
    PulseContext::Locker locker(m_context);
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            return 0;
        if (!PA_STREAM_IS_GOOD(state)) {
            const int error = pa_context_errno(m_context.context());
            return error ? error : PA_ERR_UNKNOWN;
        }
        m_context.wait();
    }
}

void PulseRecordStream::close() {
    if (!m_stream)
        return;
    // Holding the lock means no block is being handled now, and with the
    // callbacks gone none will be after the lock is released.
    PulseContext::Locker locker(m_context);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    if (m_connected)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    m_connected = false;
    m_handler = nullptr;
    m_failed = nullptr;
}

void PulseRecordStream::onState(pa_stream *stream, void *self) {
    auto *me = static_cast<PulseRecordStream *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        me->m_wasReady = true;
    } else if (!PA_STREAM_IS_GOOD(state) && me->m_wasReady) {
        // close() drops this callback first, so only the server's side
        // ends up here.
        me->m_wasReady = false;
        if (me->m_failed)
            me->m_failed();
    }
    me->m_context.signal();
}

void PulseRecordStream::onRead(pa_stream *stream, size_t, void *self) {
    auto *me = static_cast<PulseRecordStream *>(self);
    for (;;) {
        const void *data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        const size_t count = bytes / sizeof(int16_t);
        if (me->m_handler && count > 0) {
            if (data) {
                me->m_handler(static_cast<const int16_t *>(data), count);
            } else {
                // A gap (lost audio): silence of the same length keeps the
                // clip's timeline in step with the clock.
                if (me->m_silence.size() < count)
                    me->m_silence.assign(count, 0);
                me->m_handler(me->m_silence.data(), count);
            }
        }
        pa_stream_drop(stream);
    }
}

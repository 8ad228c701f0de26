#include "platform/pulse/PulseRecordStream.h"

#include "platform/pulse/Libpulse.h"
#include "platform/pulse/PulseContext.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

using Libpulse::api;

namespace {

// The source's sample format if FFmpeg reads it as it is, else the nearest
// one it reads without loss (wider integers, host byte order).
pa_sample_format_t captureFormat(pa_sample_format_t source, MonoDownmixer::SampleFormat *ours) {
    switch (source) {
    case PA_SAMPLE_FLOAT32LE:
    case PA_SAMPLE_FLOAT32BE:
        *ours = MonoDownmixer::SampleFormat::float32;
        return PA_SAMPLE_FLOAT32NE;
    case PA_SAMPLE_S32LE:
    case PA_SAMPLE_S32BE:
    case PA_SAMPLE_S24LE:
    case PA_SAMPLE_S24BE:
    case PA_SAMPLE_S24_32LE:
    case PA_SAMPLE_S24_32BE:
        *ours = MonoDownmixer::SampleFormat::s32;
        return PA_SAMPLE_S32NE;
    default:
        // 16-bit, 8-bit and the telephone codes.
        *ours = MonoDownmixer::SampleFormat::s16;
        return PA_SAMPLE_S16NE;
    }
}

} // namespace

PulseRecordStream::PulseRecordStream(PulseContext &context) : m_context(context) {}

PulseRecordStream::~PulseRecordStream() {
    close();
}

int PulseRecordStream::create(const QString &sourceName, const QString &streamName) {
    if (m_stream)
        return PA_ERR_EXIST;
    pa_sample_spec spec;
    pa_channel_map map;
    if (const int error = m_context.sourceFormat(sourceName, &spec, &map))
        return error;
    MonoDownmixer::SampleFormat format;
    spec.format = captureFormat(spec.format, &format);
    if (!m_downmixer.open(format, int(spec.rate), int(spec.channels)))
        return PA_ERR_NOTSUPPORTED;
    PulseContext::Locker locker(m_context);
    m_stream =
        api().pa_stream_new(m_context.context(), streamName.toUtf8().constData(), &spec, &map);
    if (!m_stream)
        return api().pa_context_errno(m_context.context());
    m_source = sourceName;
    api().pa_stream_set_state_callback(m_stream, onState, this);
    return 0;
}

int PulseRecordStream::connect(BlockHandler handler, const Options &options) {
    if (!m_stream)
        return PA_ERR_BADSTATE;
    PulseContext::Locker locker(m_context);
    if (m_connected)
        return PA_ERR_BADSTATE;
    m_handler = std::move(handler);
    m_failed = options.failed;
    m_wasReady = false;
    api().pa_stream_set_read_callback(m_stream, onRead, this);

    // Ask for blocks of the given length: short enough that the first audio
    // arrives soon after the start, long enough that the thread wakes rarely.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(api().pa_usec_to_bytes(pa_usec_t(options.blockMs) * PA_USEC_PER_MSEC,
                                                    api().pa_stream_get_sample_spec(m_stream)));
    int flags = PA_STREAM_ADJUST_LATENCY;
    if (options.dontMove)
        flags |= PA_STREAM_DONT_MOVE;
    if (api().pa_stream_connect_record(m_stream, m_source.toUtf8().constData(), &attr,
                                       pa_stream_flags_t(flags)) < 0)
        return api().pa_context_errno(m_context.context());
    m_connected = true;
    return 0;
}

int PulseRecordStream::waitUntilReady() {
    if (!m_stream || !m_connected)
        return PA_ERR_BADSTATE;
    PulseContext::Locker locker(m_context);
    for (;;) {
        const pa_stream_state_t state = api().pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            return 0;
        if (!PA_STREAM_IS_GOOD(state)) {
            const int error = api().pa_context_errno(m_context.context());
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
    api().pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    api().pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    if (m_connected && m_handler) {
        // The resampler holds back a few samples of the end.
        m_converted.clear();
        if (m_downmixer.flush(&m_converted) && !m_converted.empty())
            m_handler(m_converted.data(), m_converted.size());
    }
    if (m_connected)
        api().pa_stream_disconnect(m_stream);
    api().pa_stream_unref(m_stream);
    m_stream = nullptr;
    m_connected = false;
    m_handler = nullptr;
    m_failed = nullptr;
}

void PulseRecordStream::onState(pa_stream *stream, void *self) {
    auto *me = static_cast<PulseRecordStream *>(self);
    const pa_stream_state_t state = api().pa_stream_get_state(stream);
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

void PulseRecordStream::deliver(const void *frames, size_t frameCount) {
    m_converted.clear();
    if (!m_downmixer.convert(frames, int64_t(frameCount), &m_converted))
        return;
    if (!m_converted.empty())
        m_handler(m_converted.data(), m_converted.size());
}

void PulseRecordStream::onRead(pa_stream *stream, size_t, void *self) {
    auto *me = static_cast<PulseRecordStream *>(self);
    const size_t frameBytes = size_t(me->m_downmixer.bytesPerFrame());
    for (;;) {
        const void *data = nullptr;
        size_t bytes = 0;
        if (api().pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        const size_t frames = frameBytes ? bytes / frameBytes : 0;
        if (me->m_handler && frames > 0) {
            if (data) {
                me->deliver(data, frames);
            } else {
                // A gap (lost audio): silence of the same length keeps the
                // file's timeline in step with the clock. Zero bytes are
                // silence in every format this stream records in.
                if (me->m_silence.size() < bytes)
                    me->m_silence.assign(bytes, 0);
                me->deliver(me->m_silence.data(), frames);
            }
        }
        api().pa_stream_drop(stream);
    }
}

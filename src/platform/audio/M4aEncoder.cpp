/*
 * Collects 16-bit mono samples into float frames of the encoder's size, sends each full frame to
 * FFmpeg's AAC encoder and writes the resulting packets into an M4A container. open() builds the
 * whole chain, write() may follow many times, and finish() sends the short last frame, flushes the
 * encoder and writes the trailer. A failed step leaves its objects in place; close(), called by
 * the next open() or the destructor, frees them.
 */
#include "platform/audio/M4aEncoder.h"

#include "platform/audio/Libav.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using Libav::api;

M4aEncoder::M4aEncoder(int sampleRate, int bitRate)
    : m_sampleRate(sampleRate), m_bitRate(bitRate) {}

M4aEncoder::~M4aEncoder() {
    close();
}

// Returns false so that callers can fail in one statement. Pass 0 when there is no FFmpeg code to
// explain.
bool M4aEncoder::fail(const QString &what, int averror) {
    m_error = averror ? what + QStringLiteral(": ") + Libav::errorText(averror) : what;
    return false;
}

bool M4aEncoder::open(const QString &path) {
    close();
    m_error.clear();
    m_finished = false;
    m_samplesIn = 0;
    QString missing;
    if (!Libav::load(&missing))
        return fail(missing, 0);
    // The "file:" prefix keeps a name that holds a colon from being taken
    // for another protocol.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());

    // "ipod" is FFmpeg's name for its M4A muxer.
    int err = api().avformat_alloc_output_context2(&m_format, nullptr, "ipod", nullptr);
    if (err < 0 || !m_format)
        return fail(QStringLiteral("cannot set up the M4A container"), err);
    // Must come from FFmpeg's allocator, because avformat_free_context frees it.
    m_format->url = api().av_strdup(url.constData());
    if (!m_format->url)
        return fail(QStringLiteral("out of memory"), AVERROR(ENOMEM));

    const AVCodec *aac = api().avcodec_find_encoder_by_name("aac");
    if (!aac)
        return fail(QStringLiteral("the AAC encoder is not available"), 0);
    AVStream *stream = api().avformat_new_stream(m_format, nullptr);
    m_codec = api().avcodec_alloc_context3(aac);
    if (!stream || !m_codec)
        return fail(QStringLiteral("out of memory"), AVERROR(ENOMEM));
    m_streamIndex = stream->index;

    m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_codec->sample_rate = m_sampleRate;
    m_codec->bit_rate = m_bitRate;
    api().av_channel_layout_default(&m_codec->ch_layout, 1);
    // One tick is one sample, so timestamps are plain sample counts.
    m_codec->time_base = AVRational{1, m_sampleRate};
    // This flag must be set before avcodec_open2, which then puts the codec setup in the extradata
    // that the container header needs.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((err = api().avcodec_open2(m_codec, aac, nullptr)) < 0)
        return fail(QStringLiteral("cannot start the AAC encoder"), err);
    if ((err = api().avcodec_parameters_from_context(stream->codecpar, m_codec)) < 0)
        return fail(QStringLiteral("cannot describe the audio stream"), err);
    stream->time_base = m_codec->time_base;

    m_frame = api().av_frame_alloc();
    m_packet = api().av_packet_alloc();
    if (!m_frame || !m_packet)
        return fail(QStringLiteral("out of memory"), AVERROR(ENOMEM));
    m_frame->format = m_codec->sample_fmt;
    m_frame->sample_rate = m_sampleRate;
    // frame_size is known only after avcodec_open2, and the buffer below is allocated from it.
    m_frame->nb_samples = m_codec->frame_size;
    if ((err = api().av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout)) < 0 ||
        (err = api().av_frame_get_buffer(m_frame, 0)) < 0)
        return fail(QStringLiteral("out of memory"), err);

    // Made first as a regular file of the user's alone (0600), never
    // through a link; the encoder then writes into that file.
    int failure = 0;
    const int fd = RegularFile::openForWriting(path, &failure);
    if (fd < 0)
        return fail(
            QStringLiteral("cannot create %1: %2").arg(path, RegularFile::reasonText(failure)), 0);
    ::close(fd);
    if ((err = api().avio_open(&m_format->pb, m_format->url, AVIO_FLAG_WRITE)) < 0)
        return fail(QStringLiteral("cannot create %1").arg(path), err);
    if ((err = api().avformat_write_header(m_format, nullptr)) < 0)
        return fail(QStringLiteral("cannot write the M4A header"), err);
    // From here on write() and finish() are accepted.
    m_headerWritten = true;
    return true;
}

bool M4aEncoder::write(const qint16 *samples, qsizetype count) {
    if (!m_headerWritten || m_finished)
        return fail(QStringLiteral("the encoder is not open"), 0);
    const int frameSize = m_codec->frame_size;
    while (count > 0) {
        if (m_frameFill == 0) {
            // The encoder may still hold the previous frame's buffer.
            m_frame->nb_samples = frameSize;
            if (api().av_frame_make_writable(m_frame) < 0)
                return fail(QStringLiteral("out of memory"), AVERROR(ENOMEM));
        }
        auto *plane = reinterpret_cast<float *>(m_frame->data[0]);
        // With a frame size of 1024, 2500 samples fill two frames and leave 452 waiting for the
        // next write() or finish().
        const qsizetype take = std::min<qsizetype>(count, frameSize - m_frameFill);
        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        for (qsizetype i = 0; i < take; ++i)
            plane[m_frameFill + i] = samples[i] * (1.0f / 32768.0f);
        m_frameFill += int(take);
        m_samplesIn += take;
        samples += take;
        count -= take;
        if (m_frameFill == frameSize && !encodeFrame(false))
            return false;
    }
    return true;
}

bool M4aEncoder::encodeFrame(bool flush) {
    int err;
    if (flush) {
        // A null frame tells the encoder that no more input comes, so it gives out what it still
        // holds.
        err = api().avcodec_send_frame(m_codec, nullptr);
    } else {
        m_frame->nb_samples = m_frameFill;
        // Frames of 1024 samples get the timestamps 0, 1024, 2048 and so on.
        m_frame->pts = m_nextPts;
        m_nextPts += m_frameFill;
        err = api().avcodec_send_frame(m_codec, m_frame);
        m_frameFill = 0;
    }
    if (err < 0)
        return fail(QStringLiteral("the AAC encoder failed"), err);
    // Taking all ready packets after each send keeps the encoder able to accept the next frame.
    return drainPackets();
}

bool M4aEncoder::drainPackets() {
    for (;;) {
        int err = api().avcodec_receive_packet(m_codec, m_packet);
        // Both are normal ends: the encoder wants more input, or it has been flushed and is empty.
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
            return true;
        if (err < 0)
            return fail(QStringLiteral("the AAC encoder failed"), err);
        m_packet->stream_index = m_streamIndex;
        // Writing the header may change the stream's time base, so it is read here instead of
        // being assumed equal to the codec's.
        api().av_packet_rescale_ts(m_packet, m_codec->time_base,
                                   m_format->streams[m_streamIndex]->time_base);
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        err = api().av_interleaved_write_frame(m_format, m_packet);
        if (err < 0)
            return fail(QStringLiteral("cannot write the M4A file"), err);
    }
}

bool M4aEncoder::finish() {
    if (!m_headerWritten || m_finished)
        return fail(QStringLiteral("the encoder is not open"), 0);
    // The encoder takes a short last frame, so the file ends on the last
    // sample instead of being padded with silence.
    if (m_frameFill > 0 && !encodeFrame(false))
        return false;
    if (!encodeFrame(true))
        return false;
    int err = api().av_write_trailer(m_format);
    if (err < 0)
        return fail(QStringLiteral("cannot finish the M4A file"), err);
    // Closed here and not left to close(), which ignores the result, so that a late write error
    // fails the call. The pointer becomes null, so close() does not close it twice.
    err = api().avio_closep(&m_format->pb);
    if (err < 0)
        return fail(QStringLiteral("cannot close the M4A file"), err);
    // close() leaves this flag and m_samplesIn alone; open() resets them.
    m_finished = true;
    close();
    return true;
}

void M4aEncoder::close() {
    m_frameFill = 0;
    m_nextPts = 0;
    m_headerWritten = false;
    if (!Libav::isLoaded())
        return;
    // Freeing the format context does not close its file, so that comes first.
    if (m_format && m_format->pb)
        api().avio_closep(&m_format->pb);
    api().avformat_free_context(m_format);
    m_format = nullptr;
    api().avcodec_free_context(&m_codec);
    api().av_frame_free(&m_frame);
    api().av_packet_free(&m_packet);
}

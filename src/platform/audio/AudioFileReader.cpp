/*
 * Turns a media file into mono 16-bit samples by pulling it through demuxer, decoder and
 * resampler. open() sets up these stages in order and stops at the first failure, leaving the
 * reason in State. read() then has State::fill() run the stages until `pending` holds samples, and
 * copies out as many as fit. At the end of the file the stages are drained one after the other, so
 * that nothing they still buffer is lost.
 */
#include "platform/audio/AudioFileReader.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Libav.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Libav::api;

QString quotedName(const QString &path) {
    return QStringLiteral("\u201C%1\u201D").arg(QFileInfo(path).fileName());
}

// The status code becomes text only for CannotRead and DecodeFailed; the other sentences name just
// the file.
AudioError makeError(AudioError::Kind kind, int code, const char *step, const QString &path) {
    AudioError e;
    e.kind = kind;
    e.code = code;
    e.step = QString::fromLatin1(step);
    const QString name = quotedName(path);
    switch (kind) {
    case AudioError::Kind::CannotRead:
        e.description =
            QStringLiteral("%1 couldn\u2019t be read: %2.").arg(name, Libav::errorText(code));
        break;
    case AudioError::Kind::NotAudio:
        e.description = QStringLiteral("%1 isn\u2019t an audio or movie file.").arg(name);
        break;
    case AudioError::Kind::NoAudioStream:
        e.description = QStringLiteral("%1 has no audio track.").arg(name);
        break;
    case AudioError::Kind::DecodeFailed:
        e.description = QStringLiteral("The audio in %1 couldn\u2019t be decoded: %2.")
                            .arg(name, Libav::errorText(code));
        break;
    case AudioError::Kind::Cancelled:
        e.description = QStringLiteral("Decoding %1 was cancelled.").arg(name);
        break;
    }
    return e;
}

// Errors that mean the bytes are there but are not media we can take apart.
bool meansNotMedia(int code) {
    // Any other code, such as an I/O error, makes open() report CannotRead instead.
    return code == AVERROR_INVALIDDATA || code == AVERROR_DEMUXER_NOT_FOUND ||
           code == AVERROR_DECODER_NOT_FOUND || code == AVERROR_PATCHWELCOME ||
           code == AVERROR(EINVAL);
}

} // namespace

// Owns what the library allocates for one open file. open() fills the pointers step by step, so
// after a failure the later ones are still null.
struct AudioFileReader::State {
    QString path;
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwrContext *resampler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int stream = -1;
    // The three flags are set in this order, each stage being drained only after the one before it
    // has ended.
    bool demuxerDone = false;
    bool decoderDone = false;
    bool resamplerDone = false;
    std::vector<int16_t> pending; // converted samples not yet handed out
    // Index of the next sample to hand out; everything before it has been read already.
    size_t pendingAt = 0;
    AudioError error;

    ~State() {
        // Without the library open() stopped before allocating anything, and there are no
        // functions to call. With it, the free functions accept pointers that are still null.
        if (!Libav::isLoaded())
            return;
        api().swr_free(&resampler);
        api().av_frame_free(&frame);
        api().av_packet_free(&packet);
        api().avcodec_free_context(&codec);
        api().avformat_close_input(&format);
    }

    // Returns false so that a caller can record the error and leave in one statement.
    bool fail(AudioError::Kind kind, int code, const char *step) {
        error = makeError(kind, code, step, path);
        return false;
    }

    // Converts what `frame` holds (or, with no frame, what the resampler still
    // buffers) and appends it to `pending`.
    bool convert(const AVFrame *input) {
        const int inSamples = input ? input->nb_samples : 0;
        // An upper bound that includes what the resampler holds back from earlier frames, so the
        // output cannot overrun `pending`.
        const int room = api().swr_get_out_samples(resampler, inSamples);
        if (room < 0)
            return fail(AudioError::Kind::DecodeFailed, room, "swr_get_out_samples");
        // fill() converts only once all pending samples are handed out, so this empties the vector
        // and it does not grow with the length of the track.
        if (pendingAt > 0) {
            pending.erase(pending.begin(), pending.begin() + qsizetype(pendingAt));
            pendingAt = 0;
        }
        const size_t before = pending.size();
        pending.resize(before + size_t(room));
        uint8_t *out = reinterpret_cast<uint8_t *>(pending.data() + before);
        // A null input with 0 samples tells the resampler to flush its buffer.
        const int made = api().swr_convert(
            resampler, &out, room,
            input ? const_cast<const uint8_t **>(input->extended_data) : nullptr, inSamples);
        if (made < 0) {
            pending.resize(before);
            return fail(AudioError::Kind::DecodeFailed, made, "swr_convert");
        }
        // Cuts the reserved room down to what was made: with room for 360 samples and 341
        // converted, 341 stay. Left uncut, the rest would be heard as silence.
        pending.resize(before + size_t(made));
        return true;
    }

    // Decodes until `pending` holds samples or the track has ended.
    bool fill() {
        // Loops because one step may yield nothing: a decoder can need several packets for a
        // frame, and a short frame may stay inside the resampler.
        while (pendingAt >= pending.size() && !resamplerDone) {
            if (decoderDone) {
                if (!convert(nullptr))
                    return false;
                // The flush may add no samples. `pending` is then empty, and read() returns 0 now
                // and on each later call.
                resamplerDone = true;
                break;
            }
            int status = api().avcodec_receive_frame(codec, frame);
            if (status == 0) {
                const bool ok = convert(frame);
                // The samples are converted by now, so the frame's buffers are released on success
                // and failure alike.
                api().av_frame_unref(frame);
                if (!ok)
                    return false;
                continue;
            }
            if (status == AVERROR_EOF) {
                decoderDone = true;
                continue;
            }
            // Some decoders report a damaged packet here rather than when it
            // is sent, such as the half sample that ends a recording cut
            // short by a crash: it is skipped the same way.
            if (status == AVERROR_INVALIDDATA)
                continue;
            // EAGAIN means the decoder needs another packet, the one status that leads on to the
            // demuxer.
            if (status != AVERROR(EAGAIN))
                return fail(AudioError::Kind::DecodeFailed, status, "avcodec_receive_frame");
            // A draining decoder gets no more input, so a request for it is an error; reading on
            // would repeat the same round without end.
            if (demuxerDone)
                return fail(AudioError::Kind::DecodeFailed, status, "avcodec_receive_frame");
            status = api().av_read_frame(format, packet);
            if (status == AVERROR_EOF) {
                demuxerDone = true;
                // A null packet starts draining: the decoder gives out its delayed frames and then
                // reports AVERROR_EOF, which sets decoderDone.
                status = api().avcodec_send_packet(codec, nullptr);
                if (status < 0 && status != AVERROR_EOF)
                    return fail(AudioError::Kind::DecodeFailed, status, "avcodec_send_packet");
                continue;
            }
            if (status < 0)
                return fail(AudioError::Kind::CannotRead, status, "av_read_frame");
            // Packets of other streams, such as a movie's video, are dropped. The decoder has just
            // asked for input, so it has room for this packet.
            if (packet->stream_index == stream) {
                status = api().avcodec_send_packet(codec, packet);
                // A damaged packet is skipped, as players do; the rest still decodes.
                if (status < 0 && status != AVERROR_INVALIDDATA) {
                    api().av_packet_unref(packet);
                    return fail(AudioError::Kind::DecodeFailed, status, "avcodec_send_packet");
                }
            }
            // Each packet read holds a reference to its data, which must be released before the
            // next read, whichever stream it belongs to.
            api().av_packet_unref(packet);
        }
        return true;
    }
};

AudioFileReader::AudioFileReader() = default;
AudioFileReader::~AudioFileReader() = default;

bool AudioFileReader::open(const QString &path) {
    // A fresh state releases a file opened earlier and clears its error and unread samples.
    d = std::make_unique<State>();
    d->path = path;
    QString missing;
    if (!Libav::load(&missing)) {
        // Filled in by hand because the detail is the text from the loader and not a library
        // status, so `code` stays 0.
        d->error.kind = AudioError::Kind::DecodeFailed;
        d->error.step = QStringLiteral("load FFmpeg");
        d->error.description = QStringLiteral("The audio in %1 couldn\u2019t be decoded: %2.")
                                   .arg(quotedName(path), missing);
        return false;
    }

    const QFileInfo info(path);
    if (!info.exists())
        return d->fail(AudioError::Kind::CannotRead, AVERROR(ENOENT), "open");
    if (info.isDir())
        return d->fail(AudioError::Kind::CannotRead, AVERROR(EISDIR), "open");
    // A named pipe or a device would hold the reader (and whoever waits for
    // it) forever: only regular files are read.
    if (!info.isFile())
        return d->fail(AudioError::Kind::NotAudio, AVERROR(EINVAL), "open");

    const QByteArray name = QFile::encodeName(path);
    int status = api().avformat_open_input(&d->format, name.constData(), nullptr, nullptr);
    if (status < 0) {
        return d->fail(meansNotMedia(status) ? AudioError::Kind::NotAudio
                                             : AudioError::Kind::CannotRead,
                       status, "avformat_open_input");
    }
    // Reads some packets ahead to find parameters that the header lacks; they are kept and come
    // again from av_read_frame.
    status = api().avformat_find_stream_info(d->format, nullptr);
    if (status < 0) {
        return d->fail(meansNotMedia(status) ? AudioError::Kind::NotAudio
                                             : AudioError::Kind::CannotRead,
                       status, "avformat_find_stream_info");
    }

    const AVCodec *decoder = nullptr;
    status = api().av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    // A track whose decoder is not available gives another status than AVERROR_STREAM_NOT_FOUND,
    // so it skips the search for video and ends as NotAudio.
    if (status < 0) {
        const bool hasOtherStreams = d->format->nb_streams > 0;
        if (status == AVERROR_STREAM_NOT_FOUND && hasOtherStreams) {
            // Only a real container with a video track counts as "a movie
            // without sound"; anything else is simply not media.
            for (unsigned i = 0; i < d->format->nb_streams; ++i) {
                const AVCodecParameters *p = d->format->streams[i]->codecpar;
                // The video stream counts only if its codec was identified and the format reads
                // from an actual file.
                if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id != AV_CODEC_ID_NONE &&
                    !(d->format->iformat->flags & AVFMT_NOFILE))
                    return d->fail(AudioError::Kind::NoAudioStream, status, "av_find_best_stream");
            }
        }
        return d->fail(AudioError::Kind::NotAudio, status, "av_find_best_stream");
    }
    // On success the status is the index of the chosen stream, which fill() compares with each
    // packet.
    d->stream = status;
    const AVCodecParameters *params = d->format->streams[d->stream]->codecpar;
    // The resampler cannot be set up from a rate or channel count of zero.
    if (params->sample_rate <= 0 || params->ch_layout.nb_channels <= 0)
        return d->fail(AudioError::Kind::NotAudio, AVERROR_INVALIDDATA, "codec parameters");

    d->codec = api().avcodec_alloc_context3(decoder);
    if (!d->codec)
        return d->fail(AudioError::Kind::DecodeFailed, AVERROR(ENOMEM), "avcodec_alloc_context3");
    status = api().avcodec_parameters_to_context(d->codec, params);
    // Runs only if the parameters were copied; one check below then covers both calls.
    if (status >= 0)
        status = api().avcodec_open2(d->codec, decoder, nullptr);
    if (status < 0)
        return d->fail(AudioError::Kind::NotAudio, status, "avcodec_open2");

    // The input side is taken from the opened codec and not from `params`, because opening the
    // decoder can settle its sample format.
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    status = api().swr_alloc_set_opts2(&d->resampler, &mono, AV_SAMPLE_FMT_S16,
                                       AudioFormat::sampleRate, &d->codec->ch_layout,
                                       d->codec->sample_fmt, d->codec->sample_rate, 0, nullptr);
    if (status >= 0)
        status = api().swr_init(d->resampler);
    if (status < 0)
        return d->fail(AudioError::Kind::DecodeFailed, status, "swr_init");

    d->packet = api().av_packet_alloc();
    d->frame = api().av_frame_alloc();
    if (!d->packet || !d->frame)
        return d->fail(AudioError::Kind::DecodeFailed, AVERROR(ENOMEM), "av_frame_alloc");
    return true;
}

std::optional<double> AudioFileReader::statedDuration() const {
    if (!d || !d->format || d->stream < 0)
        return std::nullopt;
    const AVStream *s = d->format->streams[d->stream];
    // The audio stream's own duration comes first, since the container's may cover a longer video
    // track. It counts in time base units: 441000 ticks of 1/44100 second are 10 seconds.
    if (s->duration != AV_NOPTS_VALUE && s->duration >= 0)
        return double(s->duration) * av_q2d(s->time_base);
    // The container counts in units of 1/AV_TIME_BASE second, so 2500000 means 2.5 seconds.
    if (d->format->duration != AV_NOPTS_VALUE && d->format->duration >= 0)
        return double(d->format->duration) / AV_TIME_BASE;
    return std::nullopt;
}

qint64 AudioFileReader::read(int16_t *samples, qint64 maxSamples) {
    // There is no resampler if open() was not called or failed before making one. An error it
    // recorded is kept, so the caller still learns the first cause.
    if (!d || !d->resampler) {
        if (d && d->error.description.isEmpty())
            d->fail(AudioError::Kind::CannotRead, AVERROR(EBADF), "read");
        return -1;
    }
    // Decodes only when nothing is pending, so samples made before a failure are handed out first.
    if (!d->fill())
        return -1;
    const qint64 available = qint64(d->pending.size() - d->pendingAt);
    // With 5000 samples pending and room for 4096, this call returns 4096 and the next 904,
    // without decoding more to fill the block. Callers must take a short count as normal and,
    // having asked for at least one sample, only 0 as the end.
    const qint64 n = std::min(available, maxSamples);
    if (n > 0) {
        std::memcpy(samples, d->pending.data() + d->pendingAt, size_t(n) * sizeof(int16_t));
        d->pendingAt += size_t(n);
    }
    return n;
}

const AudioError &AudioFileReader::error() const {
    // Gives a reference that stays valid when open() was never called.
    static const AudioError none;
    return d ? d->error : none;
}

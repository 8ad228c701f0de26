/*
 * Wraps FFmpeg's resampler so that one set-up conversion can be fed any number of times. A
 * successful open() stores a State that holds the configured resampler with the input's format and
 * channel count; convert() and flush() both go through run(), which appends to the caller's
 * vector, and both return false while no State is stored. The resampler carries samples over from
 * one call to the next, so the pieces of a stream must arrive in order, with flush() after the
 * last.
 */
#include "platform/audio/MonoDownmixer.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Libav.h"

#include <algorithm>

struct MonoDownmixer::State {
    SwrContext *resampler = nullptr;
    SampleFormat format = SampleFormat::s16;
    int channels = 0;

    // Also covers an open() that gives up half way: the local State then goes out of scope and
    // releases a resampler that was allocated but never initialised.
    ~State() { Libav::api().swr_free(&resampler); }
};

namespace {

using Libav::api;

// As many channels as a sound server offers (PulseAudio: 32).
constexpr int maxChannels = 32;

AVSampleFormat libavFormat(MonoDownmixer::SampleFormat format) {
    switch (format) {
    case MonoDownmixer::SampleFormat::u8:
        return AV_SAMPLE_FMT_U8;
    case MonoDownmixer::SampleFormat::s16:
        return AV_SAMPLE_FMT_S16;
    case MonoDownmixer::SampleFormat::s32:
        return AV_SAMPLE_FMT_S32;
    case MonoDownmixer::SampleFormat::float32:
        return AV_SAMPLE_FMT_FLT;
    }
    return AV_SAMPLE_FMT_NONE;
}

bool fail(QString *error, const char *step, int status) {
    if (error)
        *error = QLatin1String(step) + QStringLiteral(": ") + Libav::errorText(status);
    return false;
}

// Appends the output for inCount input frames (none: the held-back tail).
bool run(SwrContext *resampler, const uint8_t *in, int inCount, std::vector<int16_t> *out) {
    // An upper bound for this call's output, counting what the resampler still holds from earlier
    // input. The vector grows by that much first and is cut to the real count afterwards.
    const int room = api().swr_get_out_samples(resampler, inCount);
    if (room < 0)
        return false;
    const size_t before = out->size();
    out->resize(before + size_t(room));
    uint8_t *target = reinterpret_cast<uint8_t *>(out->data() + before);
    const uint8_t *source = in;
    // A null source with a count of 0 tells swr_convert to drain its held samples instead of
    // reading input.
    const int made = api().swr_convert(resampler, &target, room, in ? &source : nullptr, inCount);
    if (made < 0) {
        // Takes the unused room away again, so the samples the caller already had stay as they
        // were.
        out->resize(before);
        return false;
    }
    out->resize(before + size_t(made));
    return true;
}

} // namespace

MonoDownmixer::MonoDownmixer() = default;
MonoDownmixer::~MonoDownmixer() = default;

bool MonoDownmixer::open(SampleFormat format, int rate, int channels, QString *error) {
    // Closed first, so a failed open() leaves no earlier conversion in use.
    d.reset();
    QString missing;
    if (!Libav::load(&missing)) {
        if (error)
            *error = missing;
        return false;
    }
    if (rate <= 0 || channels <= 0 || channels > maxChannels)
        return fail(error, "input format", AVERROR(EINVAL));
    auto state = std::make_unique<State>();
    state->format = format;
    state->channels = channels;

    AVChannelLayout in{};
    api().av_channel_layout_default(&in, channels);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    int status = api().swr_alloc_set_opts2(&state->resampler, &mono, AV_SAMPLE_FMT_S16,
                                           AudioFormat::sampleRate, &in, libavFormat(format), rate,
                                           0, nullptr);
    api().av_channel_layout_uninit(&in);
    if (status < 0)
        return fail(error, "swr_alloc_set_opts2", status);
    // Every channel weighs the same and the weights add up to one: an
    // average. The resampler's own matrix would follow the channels' roles
    // (and leave some out); a server's sums a stereo pair.
    std::vector<double> matrix(size_t(channels), 1.0 / channels);
    // One output channel makes the matrix a single row: for stereo 0.5 and 0.5, so 1000 and 3000
    // become 2000. It has to be set before swr_init, which builds the mixing from it.
    status = api().swr_set_matrix(state->resampler, matrix.data(), channels);
    if (status >= 0)
        status = api().swr_init(state->resampler);
    if (status < 0)
        return fail(error, "swr_init", status);
    d = std::move(state);
    return true;
}

bool MonoDownmixer::isOpen() const {
    return d != nullptr;
}

int MonoDownmixer::bytesPerSample(SampleFormat format) {
    switch (format) {
    case SampleFormat::u8:
        return 1;
    case SampleFormat::s16:
        return 2;
    case SampleFormat::s32:
    case SampleFormat::float32:
        return 4;
    }
    return 0;
}

int MonoDownmixer::bytesPerFrame() const {
    return d ? bytesPerSample(d->format) * d->channels : 0;
}

bool MonoDownmixer::convert(const void *frames, int64_t frameCount, std::vector<int16_t> *out) {
    if (!d || frameCount < 0)
        return false;
    const auto *bytes = static_cast<const uint8_t *>(frames);
    // In pieces the resampler's int counts can hold.
    constexpr int64_t piece = 1 << 20;
    // 2,500,000 frames go through as two pieces of 1,048,576 and one of 402,848. If a later piece
    // fails, the output of the earlier ones stays in *out.
    while (frameCount > 0) {
        const int n = int(std::min(frameCount, piece));
        if (!run(d->resampler, bytes, n, out))
            return false;
        bytes += int64_t(n) * bytesPerFrame();
        frameCount -= n;
    }
    return true;
}

bool MonoDownmixer::flush(std::vector<int16_t> *out) {
    return d && run(d->resampler, nullptr, 0, out);
}

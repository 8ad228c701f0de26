#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Turns captured audio, in the sample format, rate and channels of the device
// it came from, into the segment format: signed 16-bit samples, 16000 per
// second, one channel. The channels are averaged, never summed, so a sound
// that did not clip at its source does not clip here; the rate is converted
// with FFmpeg's resampler, without dither, so the same input always gives the
// same samples.
//
// Bound to no thread: one user at a time.
class MonoDownmixer {
public:
    // The interleaved sample formats it reads (native byte order).
    enum class SampleFormat { u8, s16, s32, float32 };

    MonoDownmixer();
    ~MonoDownmixer();
    MonoDownmixer(const MonoDownmixer &) = delete;
    MonoDownmixer &operator=(const MonoDownmixer &) = delete;

    // False with a description in *error when the resampler cannot be made
    // for this input (no channels, a rate of 0, too many channels).
    bool open(SampleFormat format, int rate, int channels, QString *error = nullptr);
    bool isOpen() const;

    static int bytesPerSample(SampleFormat format);
    int bytesPerFrame() const;

    // Converts frameCount interleaved frames and appends what comes out to
    // *out (the resampler holds back a few samples until the next call).
    // False when the conversion failed.
    bool convert(const void *frames, int64_t frameCount, std::vector<int16_t> *out);
    // Appends the samples still held back: the end of the input.
    bool flush(std::vector<int16_t> *out);

private:
    struct State;
    std::unique_ptr<State> d;
};

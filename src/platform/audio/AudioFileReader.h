#pragma once

#include "platform/audio/AudioError.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// Reads the first audio track of any file FFmpeg understands (audio files and
// movies) as 16 kHz mono signed 16-bit samples. Synchronous and bound to no
// thread: one reader is used by one thread at a time.
class AudioFileReader {
public:
    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader &) = delete;
    AudioFileReader &operator=(const AudioFileReader &) = delete;

    bool open(const QString &path);

    // The track's duration in seconds as the container states it, or, when it
    // states none, nothing (readers that need it exactly count the samples).
    std::optional<double> statedDuration() const;

    // Fills up to maxSamples samples; returns how many, 0 at the end of the
    // track, or -1 on failure (see error()).
    qint64 read(int16_t *samples, qint64 maxSamples);

    const AudioError &error() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

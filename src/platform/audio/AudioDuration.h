#pragma once

#include "platform/audio/AudioError.h"

#include <QString>

#include <optional>

namespace AudioDuration {

// The duration in seconds of a file's first audio track, synchronously. Uses
// the duration the container states, and decodes the whole track to count
// its samples only when it states none. Nothing, with *error set, when the
// file cannot be read or has no audio.
std::optional<double> probe(const QString &path, AudioError *error = nullptr);

} // namespace AudioDuration

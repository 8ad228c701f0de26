#pragma once

// The one sample format that the speech layer consumes: what every audio or
// movie file is decoded into.
namespace AudioFormat {
inline constexpr int sampleRate = 16000;
inline constexpr int channels = 1; // signed 16-bit native-endian samples
} // namespace AudioFormat

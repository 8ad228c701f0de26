#pragma once

#include <cstdint>

// The one audio layout of recording segments and call clips: a Core Audio
// Format file holding 16-bit signed little-endian linear PCM, 16000 frames
// per second, one channel.
namespace CafFormat {

inline constexpr double sampleRate = 16000;
inline constexpr int channels = 1;
inline constexpr int bitsPerChannel = 16;
inline constexpr int bytesPerFrame = channels * bitsPerChannel / 8;

// Format flag of the description chunk: samples are little-endian integers.
inline constexpr uint32_t littleEndianFlag = 2;
inline constexpr uint32_t floatFlag = 1;

// A data chunk whose size field holds this runs to the end of the file.
inline constexpr int64_t unknownSize = -1;

} // namespace CafFormat

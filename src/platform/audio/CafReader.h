#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Reads a file in the segment format (see CafFormat.h). Only what is really
// on disk counts: a data chunk whose size is unknown (-1, a writer that
// never closed) or larger than the file (cut short) is read up to the last
// whole frame present.
class CafReader {
public:
    struct Info {
        double sampleRate = 0;
        int channels = 0;
        int64_t frameCount = 0; // whole frames present in the file
        int64_t dataOffset = 0; // file offset of the first sample
        double durationSeconds() const { return sampleRate > 0 ? frameCount / sampleRate : 0; }
    };

    // Reads the headers. Fails (with a description in *error) for a file that
    // is not CAF, or holds anything but 16-bit little-endian integer PCM.
    static std::optional<Info> probe(const QString &path, QString *error = nullptr);

    // The duration in seconds, or nothing when the file cannot be probed.
    static std::optional<double> duration(const QString &path);

    // Every sample present, in host byte order (interleaved when there is
    // more than one channel).
    static std::optional<QList<int16_t>> readSamples(const QString &path, QString *error = nullptr);
};

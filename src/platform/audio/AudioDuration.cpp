/*
 * Opens the file with AudioFileReader and returns the stated duration if there is one; otherwise
 * it reads to the end, counts the samples and divides by the output rate.
 */
#include "platform/audio/AudioDuration.h"

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFormat.h"

#include <vector>

std::optional<double> AudioDuration::probe(const QString &path, AudioError *error) {
    AudioFileReader reader;
    if (!reader.open(path)) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    if (const auto stated = reader.statedDuration())
        return stated;
    std::vector<int16_t> block(16384);
    qint64 total = 0;
    for (;;) {
        const qint64 n = reader.read(block.data(), qint64(block.size()));
        if (n < 0) {
            if (error)
                *error = reader.error();
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += n;
    }
    // At 16 kHz, 40000 samples give 2.5 seconds.
    return double(total) / AudioFormat::sampleRate;
}

/*
 * Walks the chunks of a CAF file from the front, checks the description chunk, and works out from
 * the data chunk and the real file size how many whole frames can be read. probe() does this walk
 * and reads no samples; duration() and readSamples() both build on its result. readSamples() then
 * opens the file again and converts the samples in one read.
 */
#include "platform/audio/CafReader.h"

#include "platform/audio/CafFormat.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

std::optional<CafReader::Info> fail(QString *error, const QString &why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<CafReader::Info> CafReader::probe(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    const int64_t fileSize = file.size();

    // The file header is a four-byte type, a 16-bit version and 16-bit flags; the flags are not
    // checked.
    char header[8];
    if (file.read(header, 8) != 8 || std::memcmp(header, "caff", 4) != 0 ||
        qFromBigEndian<uint16_t>(header + 4) != 1)
        return fail(error, QStringLiteral("Not a CAF file"));

    std::optional<Info> info;
    bool described = false;
    int64_t at = 8;
    // Each chunk starts with 12 bytes, a four-byte type and a 64-bit size, so fewer remaining
    // bytes cannot hold another chunk.
    while (at + 12 <= fileSize) {
        char chunk[12];
        if (!file.seek(at) || file.read(chunk, 12) != 12)
            break;
        const int64_t size = qFromBigEndian<int64_t>(chunk + 4);
        const int64_t body = at + 12;
        if (std::memcmp(chunk, "desc", 4) == 0) {
            // The file position is already at the chunk body, so no seek is needed. A longer
            // description is accepted, but just its first 32 bytes are used.
            unsigned char d[32];
            if (size < 32 || file.read(reinterpret_cast<char *>(d), 32) != 32)
                return fail(error, QStringLiteral("Damaged audio description"));
            // The rate is a big-endian double: its bytes are swapped as an integer and the bits
            // then copied into the double.
            const uint64_t rateBits = qFromBigEndian<uint64_t>(d);
            double rate;
            std::memcpy(&rate, &rateBits, sizeof rate);
            const uint32_t flags = qFromBigEndian<uint32_t>(d + 12);
            const uint32_t bytesPerPacket = qFromBigEndian<uint32_t>(d + 16);
            const uint32_t framesPerPacket = qFromBigEndian<uint32_t>(d + 20);
            const uint32_t channels = qFromBigEndian<uint32_t>(d + 24);
            const uint32_t bits = qFromBigEndian<uint32_t>(d + 28);
            // Writing the test as !(rate > 0) also rejects NaN. At least one channel is required
            // because the frame size is a divisor below.
            if (std::memcmp(d + 8, "lpcm", 4) != 0 || bits != 16 ||
                (flags & CafFormat::floatFlag) || !(flags & CafFormat::littleEndianFlag) ||
                channels < 1 || channels > 64 || framesPerPacket != 1 ||
                bytesPerPacket != 2 * channels || !(rate > 0) || rate > 1e7)
                return fail(error, QStringLiteral("Not 16-bit little-endian PCM"));
            info = Info{rate, int(channels), 0, 0};
            described = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!described)
                return fail(error, QStringLiteral("Audio data before its description"));
            const int64_t present = fileSize - body - 4; // after the edit count
            int64_t bytes = present;
            if (size != CafFormat::unknownSize && size >= 4)
                bytes = std::min(size - 4, present);
            // A file that ends inside the edit count gives a negative length, which becomes zero
            // frames.
            bytes = std::max<int64_t>(bytes, 0);
            const int64_t frameBytes = 2 * info->channels;
            // The division drops a frame cut short: 7 bytes of mono audio give 3 frames.
            info->frameCount = bytes / frameBytes;
            info->dataOffset = body + 4;
            return info;
        }
        // Only the data chunk may run to the end; a size beyond the file
        // (which could also overflow the sum) ends the walk.
        if (size < 0 || size > fileSize - body)
            break;
        // Chunks of other types are skipped by their size.
        at = body + size;
    }
    return fail(error, QStringLiteral("No audio data"));
}

std::optional<double> CafReader::duration(const QString &path) {
    const auto info = probe(path);
    if (!info)
        return std::nullopt;
    return info->durationSeconds();
}

std::optional<QList<int16_t>> CafReader::readSamples(const QString &path, QString *error) {
    const auto info = probe(path, error);
    if (!info)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(info->dataOffset)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const int64_t count = info->frameCount * info->channels;
    const QByteArray bytes = file.read(count * 2);
    // Sized by the bytes that were read, which may be fewer than probe() counted.
    QList<int16_t> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<int16_t>(bytes.constData() + 2 * i);
    return samples;
}

/*
 * Writes a fixed 68-byte header and then appends samples as little-endian bytes, keeping a running
 * count of the audio bytes that reached the file. The calls go open(), any number of write()
 * calls, then close(), which uses that count to fill in the size field. The descriptor doubles as
 * the open state, with -1 meaning closed.
 */
#include "platform/audio/CafWriter.h"

#include "platform/audio/CafFormat.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// 8 bytes of file header, 12 + 32 for the description chunk, 12 for the data chunk's header and 4
// for its edit count.
constexpr int64_t headerSize = 68;
// The data chunk starts at 52 and its size follows the four-byte type.
constexpr off_t dataSizeOffset = 56;

void putBig32(unsigned char *p, uint32_t v) {
    qToBigEndian(v, p);
}

void putBig64(unsigned char *p, uint64_t v) {
    qToBigEndian(v, p);
}

// write() may take fewer bytes than asked or be interrupted by a signal, so this goes on until all
// are written or a real error occurs.
bool writeAll(int fd, const void *data, size_t size) {
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Reads errno, so it must run before another call can change it.
bool setError(QString *error, const char *what) {
    if (error)
        *error = QString::fromLatin1(what) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

CafWriter::~CafWriter() {
    if (isOpen())
        close();
}

bool CafWriter::open(const QString &path, QString *error) {
    if (isOpen())
        close();
    // Recordings are the user's alone, and a link in place of the file or
    // its folder is not written through.
    int failure = 0;
    const int fd = RegularFile::openForWriting(path, &failure);
    if (fd < 0) {
        if (error)
            *error =
                QStringLiteral("Cannot create the audio file: ") + RegularFile::reasonText(failure);
        return false;
    }

    unsigned char h[headerSize] = {};
    std::memcpy(h, "caff", 4);
    h[5] = 1; // file version 1, flags 0
    std::memcpy(h + 8, "desc", 4);
    putBig64(h + 12, 32);
    uint64_t rateBits = 0;
    const double rate = CafFormat::sampleRate;
    std::memcpy(&rateBits, &rate, sizeof rate);
    putBig64(h + 20, rateBits);
    std::memcpy(h + 28, "lpcm", 4);
    putBig32(h + 32, CafFormat::littleEndianFlag);
    putBig32(h + 36, CafFormat::bytesPerFrame); // bytes per packet
    putBig32(h + 40, 1);                        // frames per packet
    putBig32(h + 44, CafFormat::channels);
    putBig32(h + 48, CafFormat::bitsPerChannel);
    std::memcpy(h + 52, "data", 4);
    putBig64(h + 56, uint64_t(CafFormat::unknownSize));
    // h[64..67]: the edit count, 0.
    if (!writeAll(fd, h, sizeof h)) {
        // The message is built before the descriptor is closed, since close() may change errno.
        setError(error, "Cannot write the audio file");
        ::close(fd);
        return false;
    }
    // Set only after the header is complete, so a failed open() leaves the writer closed.
    m_fd = fd;
    m_bytes = 0;
    return true;
}

bool CafWriter::write(const int16_t *samples, int64_t count) {
    if (!isOpen() || count < 0)
        return false;
    unsigned char buffer[4096];
    while (count > 0) {
        // The buffer holds 2048 samples, so 5000 samples go out as 2048, 2048 and 904.
        const int64_t n = std::min<int64_t>(count, sizeof buffer / 2);
        for (int64_t i = 0; i < n; ++i)
            qToLittleEndian(samples[i], buffer + 2 * i);
        // Count only what reached the file, so the size patched at close
        // never claims bytes that are not there.
        const char *p = reinterpret_cast<const char *>(buffer);
        size_t left = size_t(n) * 2;
        while (left > 0) {
            const ssize_t w = ::write(m_fd, p, left);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            p += w;
            left -= size_t(w);
            m_bytes += w;
        }
        samples += n;
        count -= n;
    }
    return true;
}

bool CafWriter::close(QString *error) {
    if (!isOpen())
        return true;
    bool ok = true;
    unsigned char size[8];
    // One second of audio is 32000 bytes, so the field becomes 32004.
    putBig64(size, uint64_t(4 + m_bytes)); // the edit count belongs to the chunk
    if (::pwrite(m_fd, size, sizeof size, dataSizeOffset) != ssize_t(sizeof size))
        ok = setError(error, "Cannot finish the audio file");
    // Each step runs even if an earlier one failed, and the first failure is the one reported.
    if (::fsync(m_fd) != 0 && ok)
        ok = setError(error, "Cannot flush the audio file");
    if (::close(m_fd) != 0 && ok)
        ok = setError(error, "Cannot close the audio file");
    // m_bytes is kept, so the duration can still be asked for after closing.
    m_fd = -1;
    return ok;
}

double CafWriter::durationSeconds() const {
    return double(framesWritten()) / CafFormat::sampleRate;
}

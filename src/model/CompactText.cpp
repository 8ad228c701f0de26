#include "model/CompactText.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

// Shorter texts are left as they are: their few bytes would not pay for the
// stream's own.
constexpr qsizetype shortestDeflated = 256;

// A small window and hash keep a stream's set-up, most of the time a
// transcript of a few kilobytes takes, to a few microseconds; the fastest
// level, since a large library compresses every transcript as it starts.
constexpr int level = 1;
constexpr int windowBits = -12; // negative: raw deflate, no header or checksum
constexpr int memoryLevel = 6;

// The memory of one deflate stream with these settings, handed out in order
// and given back all at once: the stream's five blocks from malloc, each
// large enough to make it sort its free lists, cost more than compressing a
// transcript.
class StreamMemory {
public:
    static voidpf take(voidpf self, uInt items, uInt size) {
        auto *memory = static_cast<StreamMemory *>(self);
        // Aligned as malloc's blocks are.
        const std::size_t bytes = (std::size_t(items) * size + 15) & ~std::size_t(15);
        if (bytes > sizeof(memory->m_bytes) - memory->m_used)
            return Z_NULL;
        void *block = memory->m_bytes + memory->m_used;
        memory->m_used += bytes;
        return block;
    }
    static void give(voidpf, voidpf) {}

private:
    // deflateInit2 asks for about 54 KB at these settings.
    alignas(16) unsigned char m_bytes[64 * 1024];
    std::size_t m_used = 0;
};

// The text deflated, when that takes less than three quarters of the bytes
// it would take plain; nothing otherwise (or when zlib has no memory for its
// stream).
QByteArray deflated(const QByteArray &utf8, qsizetype plainBytes) {
    StreamMemory memory;
    z_stream stream{};
    stream.zalloc = &StreamMemory::take;
    stream.zfree = &StreamMemory::give;
    stream.opaque = &memory;
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    QByteArray out(plainBytes * 3 / 4, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(utf8.constData()));
    stream.avail_in = uInt(utf8.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const bool fits = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    const qsizetype size = qsizetype(stream.total_out);
    deflateEnd(&stream);
    // A copy of its own size: resizing would keep the whole buffer.
    return fits ? QByteArray(out.constData(), size) : QByteArray();
}

QByteArray inflated(const QByteArray &deflated, qsizetype size) {
    z_stream stream{};
    QByteArray out(size, Qt::Uninitialized);
    int result = inflateInit2(&stream, windowBits);
    if (result == Z_OK) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
        stream.avail_in = uInt(deflated.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
    }
    if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
    // The bytes were deflated by this process: anything else is memory gone
    // bad, and a text cut short here would be saved over the whole one.
    if (result != Z_STREAM_END || qsizetype(stream.total_out) != size)
        qFatal("A compressed text could not be read back (zlib %d)", result);
    return out;
}

} // namespace

CompactText::CompactText(const QString &text) {
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    // UTF-8 has no form for a lone surrogate, which a text of no other form
    // keeps; nor may a text be longer than zlib counts.
    if (text.size() >= shortestDeflated && text.size() < (1 << 29) &&
        QStringView(text).isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        m_deflated = deflated(utf8, latin1 ? text.size() : text.size() * 2);
        if (!m_deflated.isEmpty()) {
            m_utf8Size = utf8.size();
            return;
        }
    }
    if (latin1)
        m_latin1 = text.toLatin1();
    else
        m_wide = text;
}

QString CompactText::toString() const {
    if (!m_deflated.isEmpty())
        // A byte order mark that starts the text is one of its characters.
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(
            inflated(m_deflated, m_utf8Size));
    return m_wide.isEmpty() ? QString::fromLatin1(m_latin1) : m_wide;
}

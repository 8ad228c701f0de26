#include "model/CompactText.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Shorter texts are left as they are: their few bytes would not pay for the
// frame's own.
constexpr qsizetype shortestCompressed = 256;

// The fastest of the ordinary levels, since a large library compresses every
// transcript as it starts: a third of the time the fastest deflate took, for
// as few bytes.
constexpr int level = 1;

// One context a thread, kept: making one for each text took longer than
// compressing a transcript of a few kilobytes. Each holds some tens of
// kilobytes, more after a long text.
struct ContextRelease {
    void operator()(ZSTD_CCtx *context) const { ZSTD_freeCCtx(context); }
    void operator()(ZSTD_DCtx *context) const { ZSTD_freeDCtx(context); }
};
template <typename Context> Context *threadContext(Context *(*make)()) {
    thread_local std::unique_ptr<Context, ContextRelease> context;
    if (!context)
        context.reset(make());
    return context.get();
}

// The text compressed, when that takes less than three quarters of the bytes
// it would take plain; nothing otherwise (or when there is no memory for a
// context).
QByteArray compressed(QByteArrayView utf8, qsizetype plainBytes) {
    ZSTD_CCtx *context = threadContext(&ZSTD_createCCtx);
    if (!context)
        return {};
    QByteArray out(plainBytes * 3 / 4, Qt::Uninitialized);
    const size_t size = ZSTD_compressCCtx(context, out.data(), size_t(out.size()), utf8.constData(),
                                          size_t(utf8.size()), level);
    // An error here is a text that does not fit, or memory that ran out.
    if (ZSTD_isError(size))
        return {};
    // A copy of its own size: resizing would keep the whole buffer.
    return QByteArray(out.constData(), qsizetype(size));
}

QByteArray decompressed(const QByteArray &compressed, qsizetype size) {
    ZSTD_DCtx *context = threadContext(&ZSTD_createDCtx);
    if (!context)
        throw std::bad_alloc();
    QByteArray out(size, Qt::Uninitialized);
    const size_t result = ZSTD_decompressDCtx(context, out.data(), size_t(size),
                                              compressed.constData(), size_t(compressed.size()));
    if (ZSTD_getErrorCode(result) == ZSTD_error_memory_allocation)
        throw std::bad_alloc();
    // The bytes were compressed by this process: anything else is memory
    // gone bad, and a text cut short here would be saved over the whole one.
    if (ZSTD_isError(result) || result != size_t(size))
        qFatal("A compressed text could not be read back (%s)", ZSTD_getErrorName(result));
    return out;
}

} // namespace

CompactText::CompactText(const QString &text) {
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    // UTF-8 has no form for a lone surrogate, which a text of no other form
    // keeps.
    if (text.size() >= shortestCompressed && QStringView(text).isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        m_compressed = compressed(utf8, latin1 ? text.size() : text.size() * 2);
        if (!m_compressed.isEmpty()) {
            m_utf8Size = utf8.size();
            return;
        }
    }
    if (latin1)
        m_latin1 = text.toLatin1();
    else
        m_wide = text;
}

CompactText CompactText::fromAscii(QByteArrayView ascii) {
    // ASCII is its own UTF-8 and its own Latin-1.
    CompactText text;
    if (ascii.size() >= shortestCompressed) {
        text.m_compressed = compressed(ascii, ascii.size());
        if (!text.m_compressed.isEmpty()) {
            text.m_utf8Size = ascii.size();
            return text;
        }
    }
    text.m_latin1 = ascii.toByteArray();
    return text;
}

QString CompactText::toString() const {
    if (!m_compressed.isEmpty())
        // A byte order mark that starts the text is one of its characters.
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(
            decompressed(m_compressed, m_utf8Size));
    return m_wide.isEmpty() ? QString::fromLatin1(m_latin1) : m_wide;
}

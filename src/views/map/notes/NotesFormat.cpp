#include "views/map/notes/NotesFormat.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The Unicode White_Space property, which holds every line break too
// (U+000A to U+000D, U+0085, U+2028, U+2029).
bool isSeparator(char32_t c) {
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char32_t codePointAt(const QString &text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

// Below the combining marks, every code unit is a character of its own
// (but for a carriage return with its line feed, both separators): no
// character there joins the next one.
bool plainCharacters(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
}

// Calls word(start, length) for each word of the text, in order.
template <typename F> void forEachWord(const QString &text, F word) {
    qsizetype wordStart = -1;
    auto step = [&](qsizetype start) {
        if (!isSeparator(codePointAt(text, start))) {
            if (wordStart < 0)
                wordStart = start;
        } else if (wordStart >= 0) {
            word(wordStart, start - wordStart);
            wordStart = -1;
        }
    };
    if (plainCharacters(text)) {
        // Megabytes of a pasted note are counted at every key.
        for (qsizetype start = 0; start < text.size(); ++start)
            step(start);
    } else {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        for (qsizetype end = graphemes.toNextBoundary(); end > start;
             start = end, end = graphemes.toNextBoundary())
            step(start);
    }
    if (wordStart >= 0)
        word(wordStart, text.size() - wordStart);
}

} // namespace

namespace NotesFormat {

QStringList splitWords(const QString &text) {
    QStringList words;
    forEachWord(text,
                [&](qsizetype start, qsizetype length) { words.append(text.mid(start, length)); });
    return words;
}

qsizetype countWords(const QString &text) {
    qsizetype count = 0;
    forEachWord(text, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

QString durationText(double seconds) {
    // 2^63: the first double a qint64 cannot hold.
    constexpr double beyond = 9223372036854775808.0;
    qint64 whole = 0;
    if (std::isnan(seconds) || seconds <= 0)
        whole = 0;
    else if (seconds >= beyond)
        whole = std::numeric_limits<qint64>::max();
    else
        whole = qint64(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString wordCount(qsizetype count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

} // namespace NotesFormat

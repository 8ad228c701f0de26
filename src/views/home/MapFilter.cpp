/*
 * Tests documents against a search text, ignoring letter case in one of two ways. Languages with
 * their own case mapping have both sides lower-cased by the locale; the others use Qt's
 * case-insensitive comparison. The constructor prepares the search text once, then apply calls
 * matches for each document, which stops at the first field that contains it. The static folding
 * functions give the same case rules to callers that keep texts folded in advance, as MapSearch
 * does.
 */
#include "views/home/MapFilter.h"

bool MapFilter::hasOwnCaseMapping(const QLocale &locale) {
    switch (locale.language()) {
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
    case QLocale::Lithuanian:
        return true;
    default:
        return false;
    }
}

// Writes exactly one unit to the target for each unit read, so the caller must provide text.size()
// units; no terminator is added.
void MapFilter::foldInto(QStringView text, char16_t *to) {
    const char16_t *from = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            // ASCII skips the Unicode tables: 'Q' is 0x51 and becomes 0x71, 'q'.
            to[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size &&
                   QChar::isLowSurrogate(from[i + 1])) {
            // Simple folding keeps a character in its plane, so the pair
            // stays a pair of the same length.
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, from[i + 1]));
            to[i] = QChar::highSurrogate(f);
            // The extra increment consumes the low surrogate, so the loop doesn't fold it again by
            // itself.
            to[++i] = QChar::lowSurrogate(f);
        } else {
            // A surrogate without its partner also comes here and is handled as a single unit.
            to[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
}

QString MapFilter::fold(const QString &text, bool localeCase, const QLocale &locale) {
    if (localeCase)
        return locale.toLower(text);
    // The buffer can start uninitialized because foldInto writes every unit of it.
    QString folded(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

MapFilter::MapFilter(const QString &search, const QLocale &locale)
    : m_search(search), m_localeCase(hasOwnCaseMapping(locale)), m_locale(locale) {
    if (m_localeCase)
        m_search = m_locale.toLower(m_search);
}

bool MapFilter::contains(const QString &text) const {
    if (m_localeCase)
        return m_locale.toLower(text).contains(m_search);
    return text.contains(m_search, Qt::CaseInsensitive);
}

bool MapFilter::matches(const MindMapDocument &document) const {
    if (m_search.isEmpty())
        return true;
    if (contains(document.title) || contains(document.note.overview))
        return true;
    for (const MapNode &node : document.nodes) {
        if (contains(node.label))
            return true;
    }
    return false;
}

QList<int> MapFilter::apply(const QList<MindMapDocument> &documents) const {
    QList<int> rows;
    rows.reserve(documents.size());
    for (int i = 0; i < documents.size(); ++i) {
        if (matches(documents.at(i)))
            rows.append(i);
    }
    return rows;
}

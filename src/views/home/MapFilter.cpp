#include "views/home/MapFilter.h"

namespace {
bool hasOwnCaseMapping(const QLocale &locale) {
    switch (locale.language()) {
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
    case QLocale::Lithuanian:
        return true;
    default:
        return false;
    }
}
} // namespace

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

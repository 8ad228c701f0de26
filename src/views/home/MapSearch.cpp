#include "views/home/MapSearch.h"

#include "platform/async/Async.h"
#include "views/home/MapFilter.h"

#include <QStringMatcher>

#include <algorithm>

namespace {
// Separates the folded texts of one document: a search containing it is
// answered field by field instead.
constexpr QChar separator(u'\0');
// Enough to step back through a word typed and erased; each holds at most
// one index per document.
constexpr qsizetype recentKept = 24;

bool sameSearchText(const MindMapDocument &a, const MindMapDocument &b) {
    if (a.title != b.title || a.note.overview != b.note.overview ||
        a.nodes.size() != b.nodes.size())
        return false;
    for (qsizetype i = 0; i < a.nodes.size(); ++i) {
        if (a.nodes.at(i).label != b.nodes.at(i).label)
            return false;
    }
    return true;
}
} // namespace

MapSearch::MapSearch() : m_self(std::make_shared<MapSearch *>(this)) {}

MapSearch::~MapSearch() = default;

void MapSearch::setDocuments(const QList<MindMapDocument> &documents) {
    useLocale(QLocale());
    QHash<QUuid, qsizetype> previous;
    previous.reserve(m_documents.size());
    for (qsizetype i = m_documents.size() - 1; i >= 0; --i)
        previous.insert(m_documents.at(i).id, i);
    QList<QString> folded;
    folded.reserve(documents.size());
    for (const MindMapDocument &document : documents) {
        const auto at = previous.constFind(document.id);
        // A new or changed text is folded on a worker, not on the way to
        // the home screen's first frame.
        if (at != previous.cend() && sameSearchText(m_documents.at(*at), document))
            folded.append(m_folded.at(*at));
        else
            folded.append(QString());
    }
    m_documents = documents;
    m_folded = std::move(folded);
    m_recent.clear();
    ++m_generation;
    foldLater();
}

bool MapSearch::isFolded(const QLocale &locale) const {
    const bool localeCase = MapFilter::hasOwnCaseMapping(locale);
    if (localeCase != m_localeCase || (localeCase && locale != m_locale))
        return false;
    return std::none_of(m_folded.cbegin(), m_folded.cend(),
                        [](const QString &text) { return text.isNull(); });
}

void MapSearch::useLocale(const QLocale &locale) {
    const bool localeCase = MapFilter::hasOwnCaseMapping(locale);
    if (localeCase != m_localeCase || (localeCase && locale != m_locale)) {
        m_locale = locale;
        refold(localeCase);
    }
}

void MapSearch::foldLater() {
    if (m_folding)
        return;
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_folded.at(i).isNull())
            indexes.append(i);
    }
    if (indexes.isEmpty())
        return;
    m_folding = true;
    // Owns what it reads: the present list, shared rather than a copy of
    // the missing documents, which took 10,000 copies on the way to the home
    // screen's first frame. Delivers only while this search is still there.
    auto job = [](std::weak_ptr<MapSearch *> self, QList<MindMapDocument> documents,
                  QList<qsizetype> places, quint64 generation, bool localeCase,
                  QLocale locale) -> QCoro::Task<> {
        auto folding = Async::run(CancelToken(), [documents, places, localeCase, locale] {
            QList<QString> texts;
            texts.reserve(places.size());
            for (const qsizetype i : places)
                texts.append(foldedEntry(documents.at(i), localeCase, locale));
            return texts;
        });
        const QList<QString> texts = co_await std::move(folding);
        if (const auto search = self.lock())
            (*search)->takeFolded({documents, places, texts, generation, localeCase, locale});
    };
    job(m_self, m_documents, std::move(indexes), m_generation, m_localeCase, m_locale);
}

void MapSearch::takeFolded(const Folded &done) {
    m_folding = false;
    if (done.localeCase == m_localeCase && (!m_localeCase || done.locale == m_locale)) {
        if (done.generation == m_generation) {
            for (qsizetype k = 0; k < done.indexes.size(); ++k) {
                QString &text = m_folded[done.indexes.at(k)];
                if (text.isNull())
                    text = done.texts.at(k);
            }
        } else {
            // The documents changed meanwhile: a text is still good for the
            // document with the same id and the same searchable text.
            QHash<QUuid, qsizetype> at;
            for (qsizetype k = 0; k < done.indexes.size(); ++k)
                at.insert(done.documents.at(done.indexes.at(k)).id, k);
            for (qsizetype i = 0; i < m_documents.size(); ++i) {
                const auto k = at.constFind(m_documents.at(i).id);
                if (m_folded.at(i).isNull() && k != at.cend() &&
                    sameSearchText(done.documents.at(done.indexes.at(*k)), m_documents.at(i)))
                    m_folded[i] = done.texts.at(*k);
            }
        }
    }
    // Whatever came since.
    foldLater();
}

QList<int> MapSearch::matches(const QString &search, const QLocale &locale) {
    useLocale(locale);
    QList<int> rows;
    if (search.isEmpty()) {
        rows.reserve(m_documents.size());
        for (int i = 0; i < m_documents.size(); ++i)
            rows.append(i);
        return rows;
    }
    const QString folded = MapFilter::fold(search, m_localeCase, m_locale);
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_folded.at(i).isNull())
            m_folded[i] = foldedEntry(m_documents.at(i), m_localeCase, m_locale);
    }

    // A document that holds this search holds every part of it, so the
    // smallest recent result whose search is part of this one is enough to
    // look through.
    const QList<int> *base = nullptr;
    for (qsizetype i = m_recent.size() - 1; i >= 0; --i) {
        const Result &r = m_recent.at(i);
        if (r.folded == folded) {
            rows = r.rows;
            m_recent.move(i, m_recent.size() - 1);
            return rows;
        }
        if (folded.contains(r.folded) && (!base || r.rows.size() < base->size()))
            base = &r.rows;
    }

    // From four letters on, a search that skips ahead by up to its length
    // on a letter it does not hold is faster than the plain one, which
    // looks at every letter; for fewer it is slower.
    const QStringMatcher matcher(folded);
    auto test = [&](int i) {
        const QString &text = m_folded.at(i);
        return folded.size() >= 4 ? matcher.indexIn(text) >= 0 : text.contains(folded);
    };
    const MapFilter exact(search, m_locale);
    const bool fieldByField = folded.contains(separator);
    auto keep = [&](int i) {
        if (fieldByField ? exact.matches(m_documents.at(i)) : test(i))
            rows.append(i);
    };
    if (base) {
        rows.reserve(base->size());
        for (int i : *base)
            keep(i);
    } else {
        rows.reserve(m_documents.size());
        for (int i = 0; i < m_documents.size(); ++i)
            keep(i);
    }
    if (m_recent.size() >= recentKept)
        m_recent.removeFirst();
    m_recent.append({folded, rows});
    return rows;
}

void MapSearch::refold(bool localeCase) {
    m_localeCase = localeCase;
    for (QString &text : m_folded)
        text = QString();
    m_recent.clear();
    ++m_generation;
    foldLater();
}

QString MapSearch::foldedEntry(const MindMapDocument &document, bool localeCase,
                               const QLocale &locale) {
    QList<QStringView> fields{document.title, document.note.overview};
    fields.reserve(document.nodes.size() + 2);
    qsizetype length = document.title.size() + document.note.overview.size() + 1;
    for (const MapNode &node : document.nodes) {
        fields.append(node.label);
        length += node.label.size() + 1;
    }
    if (localeCase) {
        QString text;
        text.reserve(length);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += separator;
            text += locale.toLower(fields.at(i).toString());
        }
        return text;
    }
    // One buffer for the whole document, each text folded into its place.
    QString text(length, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            *to++ = separator.unicode();
        MapFilter::foldInto(fields.at(i), to);
        to += fields.at(i).size();
    }
    return text;
}

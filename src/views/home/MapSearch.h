#pragma once

#include "model/Models.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

// The home screen's search kept ready between keystrokes: it lists exactly
// what MapFilter lists, but each document's searchable text is folded once,
// when the document arrives or its text changes, and a search that holds a
// recent one (a letter typed on, or taken away again) only looks through
// that one's matches. Nothing is folded before the first search.
class MapSearch {
public:
    // Takes the present documents; only the ones whose title, overview or
    // labels are new will be folded again, and earlier results are forgotten.
    void setDocuments(const QList<MindMapDocument> &documents);
    // The indexes of the documents that match, in their order.
    QList<int> matches(const QString &search, const QLocale &locale = QLocale());

private:
    struct Result {
        QString folded;
        QList<int> rows;
    };

    void refold(bool localeCase);
    QString foldedEntry(const MindMapDocument &document) const;

    QList<MindMapDocument> m_documents;
    // Each document's title, overview and labels folded, one after the
    // other, with a separator no search finds across; null until a search
    // first needs it.
    QList<QString> m_folded;
    bool m_localeCase = false;
    QLocale m_locale;
    // The latest searches, newest last, for narrowing.
    QList<Result> m_recent;
};

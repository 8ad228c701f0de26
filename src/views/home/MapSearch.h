#pragma once

#include "model/Models.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <memory>

// The home screen's search kept ready between keystrokes: it lists exactly
// what MapFilter lists, but each document's searchable text is folded once,
// on a worker as soon as the document arrives or its text changes, so the
// first key finds it ready; and a search that holds a recent one (a letter
// typed on, or taken away again) only looks through that one's matches.
class MapSearch {
public:
    MapSearch();
    ~MapSearch();
    MapSearch(const MapSearch &) = delete;
    MapSearch &operator=(const MapSearch &) = delete;

    // Takes the present documents; only the ones whose title, overview or
    // labels are new are folded again, on a worker, and earlier results are
    // forgotten. A search that comes before the worker is done folds what
    // is still missing itself.
    void setDocuments(const QList<MindMapDocument> &documents);
    // The indexes of the documents that match, in their order.
    QList<int> matches(const QString &search, const QLocale &locale = QLocale());
    // Whether every document's text is folded for the locale's case rules.
    bool isFolded(const QLocale &locale = QLocale()) const;

private:
    struct Result {
        QString folded;
        QList<int> rows;
    };

    // Forgets the folded texts when the locale's case rules differ from
    // the ones they were folded by.
    void useLocale(const QLocale &locale);
    void refold(bool localeCase);
    // Folds the missing texts on a worker, unless one is at it already.
    void foldLater();
    // A worker's texts, for the documents it was given, where they are
    // still the present ones.
    struct Folded {
        // The whole list of that generation.
        QList<MindMapDocument> documents;
        // The places in it of the documents folded, one for each text.
        QList<qsizetype> indexes;
        QList<QString> texts;
        quint64 generation = 0;
        bool localeCase = false;
        QLocale locale;
    };
    void takeFolded(const Folded &done);
    static QString foldedEntry(const MindMapDocument &document, bool localeCase,
                               const QLocale &locale);

    QList<MindMapDocument> m_documents;
    // Each document's title, overview and labels folded, one after the
    // other, with a separator no search finds across; null until a search
    // first needs it.
    QList<QString> m_folded;
    bool m_localeCase = false;
    QLocale m_locale;
    // The latest searches, newest last, for narrowing.
    QList<Result> m_recent;
    // Counts the changes to the documents and to the folding's rules.
    quint64 m_generation = 0;
    bool m_folding = false;
    // Tells a worker's delivery whether this search is still there.
    std::shared_ptr<MapSearch *> m_self;
};

#pragma once

#include "model/Models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QUuid>

// The hash of each document's upload form, kept with the document it was
// taken of. Every pass looks at every document of the library: encoding them
// all again took about a second of the main thread at 10,000 documents,
// while comparing a document with the one kept, which shares its data until
// either changes, takes a microsecond.
class DocumentHashes {
public:
    // CloudForm::documentHash(document), taken again only when document
    // differs from the one last hashed under its id.
    QString hash(const MindMapDocument &document);
    // Takes the hashes of the documents of the lists it keeps none for (or
    // another version's) on the worker threads, several at once, for hash()
    // to find: a first pass over a large library then neither holds the main
    // thread nor takes one core's time.
    QCoro::Task<> hashAhead(QList<QList<MindMapDocument>> lists);
    // Keeps hash as the hash of document, taken elsewhere (of a document
    // just decoded).
    void remember(const MindMapDocument &document, const QString &hash);
    // Lets go of the documents not hashed since the last call: deleted ones,
    // and versions no longer in the library.
    void forgetUnused();
    qsizetype size() const { return m_kept.size(); }

private:
    struct Kept {
        MindMapDocument document;
        QString hash;
        bool used = true;
    };
    static bool keeps(const QHash<QUuid, Kept> &kept, const MindMapDocument &document);

    QHash<QUuid, Kept> m_kept;
};

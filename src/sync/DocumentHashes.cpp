/*
 * Keeps one hash per document id and trusts it only while the document still equals the copy
 * stored beside it. hashAhead fills the gaps from worker threads, hash answers from what is kept
 * and marks it used, and forgetUnused drops whatever no hash call marked since its previous run.
 */
#include "sync/DocumentHashes.h"

#include "platform/async/Async.h"
#include "sync/CloudForm.h"
#include "sync/TimeSlice.h"

QString DocumentHashes::hash(const MindMapDocument &document) {
    const auto kept = m_kept.find(document.id);
    if (kept != m_kept.end() && kept->document == document) {
        kept->used = true;
        return kept->hash;
    }
    const QString hash = CloudForm::documentHash(document);
    // Replaces the entry of an older version, so an id never holds two.
    m_kept.insert(document.id, {document, hash, true});
    return hash;
}

QCoro::Task<> DocumentHashes::hashAhead(QList<QList<MindMapDocument>> lists) {
    // Which ones need a hash is found on a worker too: with thousands of
    // documents even the comparisons hold the main thread.
    auto choosing = Async::run(CancelToken(), [lists = std::move(lists), kept = m_kept] {
        QList<MindMapDocument> missing;
        for (const QList<MindMapDocument> &list : lists) {
            for (const MindMapDocument &d : list) {
                if (!keeps(kept, d))
                    missing.append(d);
            }
        }
        return missing;
    });
    const QList<MindMapDocument> documents = co_await std::move(choosing);
    auto hashing = Async::mapped(CancelToken(), documents, &CloudForm::documentHash);
    // Hashes are paired with documents by index below, so both lists must keep the same order.
    const QList<QString> hashes = co_await std::move(hashing);
    TimeSlice slice;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (slice.isOver()) {
            auto pausing = slice.next();
            co_await std::move(pausing);
        }
        // Stored as unused: unless hash() asks for it first, the next forgetUnused drops it.
        m_kept.insert(documents.at(i).id, {documents.at(i), hashes.at(i), false});
    }
}

void DocumentHashes::remember(const MindMapDocument &document, const QString &hash) {
    m_kept.insert(document.id, {document, hash, false});
}

bool DocumentHashes::keeps(const QHash<QUuid, Kept> &kept, const MindMapDocument &document) {
    const auto found = kept.constFind(document.id);
    return found != kept.cend() && found->document == document;
}

void DocumentHashes::forgetUnused() {
    m_kept.removeIf([](QHash<QUuid, Kept>::iterator kept) { return !kept->used; });
    for (Kept &kept : m_kept)
        kept.used = false;
}

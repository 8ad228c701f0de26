#include "sync/DocumentHashes.h"

#include "platform/async/Async.h"
#include "sync/CloudForm.h"

QString DocumentHashes::hash(const MindMapDocument &document) {
    const auto kept = m_kept.find(document.id);
    if (kept != m_kept.end() && kept->document == document) {
        kept->used = true;
        return kept->hash;
    }
    const QString hash = CloudForm::documentHash(document);
    m_kept.insert(document.id, {document, hash, true});
    return hash;
}

QCoro::Task<> DocumentHashes::hashAhead(QList<MindMapDocument> documents) {
    documents.removeIf([this](const MindMapDocument &d) { return keeps(d); });
    auto hashing = Async::mapped(CancelToken(), documents, &CloudForm::documentHash);
    const QList<QString> hashes = co_await std::move(hashing);
    for (qsizetype i = 0; i < documents.size(); ++i)
        m_kept.insert(documents.at(i).id, {documents.at(i), hashes.at(i), false});
}

bool DocumentHashes::keeps(const MindMapDocument &document) const {
    const auto kept = m_kept.constFind(document.id);
    return kept != m_kept.cend() && kept->document == document;
}

void DocumentHashes::forgetUnused() {
    m_kept.removeIf([](QHash<QUuid, Kept>::iterator kept) { return !kept->used; });
    for (Kept &kept : m_kept)
        kept.used = false;
}

#include "sync/DocumentHashes.h"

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

void DocumentHashes::forgetUnused() {
    m_kept.removeIf([](QHash<QUuid, Kept>::iterator kept) { return !kept->used; });
    for (Kept &kept : m_kept)
        kept.used = false;
}

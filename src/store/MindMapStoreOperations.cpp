#include "store/MindMapStore.h"

#include "platform/files/FileNames.h"
#include "platform/files/RegularFile.h"

#include <QFile>

namespace {

std::optional<QUuid> parseId(const QString &text) {
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

bool isBeingProcessed(const ProcessingState &state) {
    return state.kind() == ProcessingState::Case::Transcribing ||
           state.kind() == ProcessingState::Case::Summarizing;
}

// Which recordings of a built document were added after its last build:
// those its builtRecordingIds does not list, or, without that list, the
// last one. Decided by position so that a repeated id cannot take a built
// recording along with an unbuilt one.
QList<bool> unbuiltMask(const MindMapDocument &document) {
    const qsizetype count = document.recordings.size();
    QList<bool> unbuilt(count, false);
    if (!document.builtRecordingIds) {
        if (count > 0)
            unbuilt[count - 1] = true;
        return unbuilt;
    }
    for (qsizetype i = 0; i < count; ++i)
        unbuilt[i] = !document.builtRecordingIds->contains(document.recordings[i].id);
    return unbuilt;
}

} // namespace

bool MindMapStore::saveAndReport(const MindMapDocument &document) {
    const bool written = save(document);
    emit documentStored();
    return written;
}

void MindMapStore::rename(const QUuid &id, const QString &title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    auto document = findMap(id);
    if (!document || document->title == trimmed)
        return;
    document->title = trimmed;
    document->titleLocked = true;
    saveAndReport(*document);
}

void MindMapStore::rename(const QString &id, const QString &title) {
    if (const auto uuid = parseId(id))
        rename(*uuid, title);
}

bool MindMapStore::discardUnbuilt(const QUuid &id) {
    auto document = findMap(id);
    if (!document || isBeingProcessed(document->state))
        return false;

    if (document->nodes.isEmpty()) {
        // Never built: the whole document goes to the Trash as it is, so a
        // failed addition can still be restored and retried from there.
        document->deletedAt = QDateTime::currentDateTimeUtc();
        saveAndReport(*document);
        return true;
    }

    const QList<bool> unbuilt = unbuiltMask(*document);
    QList<Recording> kept;
    QList<QUuid> keptIds;
    QStringList discardedAudio;
    for (qsizetype i = 0; i < document->recordings.size(); ++i) {
        const Recording &recording = document->recordings[i];
        if (!unbuilt[i]) {
            kept.append(recording);
            keptIds.append(recording.id);
        } else if (const auto path = FileNames::pathIn(m_audioDir, recording.audioFileName)) {
            discardedAudio.append(*path);
        }
    }
    // The note and nodes stay: the map again shows exactly what it was
    // built from.
    document->recordings = kept;
    document->builtRecordingIds = keptIds;
    document->state = ProcessingState::idle();
    // The audio leaves only once the document no longer refers to it, so a
    // document that cannot be written keeps all of its recordings.
    if (!saveAndReport(*document))
        return false;
    // Moved aside, not deleted, so a discard by mistake can still be undone
    // from the system Trash.
    for (const QString &path : std::as_const(discardedAudio))
        RegularFile::moveToTrash(path);
    return false;
}

bool MindMapStore::discardUnbuilt(const QString &id) {
    const auto uuid = parseId(id);
    return uuid && discardUnbuilt(*uuid);
}

void MindMapStore::refusePurge(const QString &reason) {
    m_purgeRefusal = reason;
}

void MindMapStore::removeDocument(const QUuid &id) {
    const auto document = findDocument(id);
    if (!document || !deleteDocumentFiles(*document))
        return;
    const auto sameId = [&](const MindMapDocument &d) { return d.id == id; };
    if (m_maps.removeIf(sameId) > 0)
        mapsDidChange();
    if (m_trash.removeIf(sameId) > 0)
        trashDidChange();
}

#include "store/MindMapStore.h"

#include "model/DocumentCoding.h"
#include "platform/async/Async.h"
#include "platform/files/FileBatch.h"
#include "platform/files/FileNames.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QHash>
#include <QPointer>

#include <algorithm>

namespace {

const QString invalidDocumentReason = QStringLiteral("The document could not be encoded");
const QString notKeptSuffix = QStringLiteral(". The change wasn\u2019t kept.");
const QString notDeletedSuffix = QStringLiteral(". It wasn\u2019t deleted.");

} // namespace

void MindMapStore::setMasked(const QSet<QUuid> &ids, bool masked) {
    enqueue({ids, false, [masked](MindMapDocument d) -> std::optional<MindMapDocument> {
                 // Unmasked is stored as an absent member, not as false.
                 d.masked = masked ? std::optional<bool>(true) : std::nullopt;
                 return d;
             }});
}

void MindMapStore::setMasked(const QStringList &ids, bool masked) {
    QSet<QUuid> uuids;
    for (const QString &text : ids) {
        if (const QUuid uuid = QUuid::fromString(text); !uuid.isNull())
            uuids.insert(uuid);
    }
    setMasked(uuids, masked);
}

void MindMapStore::setCoverColor(const QUuid &id, const std::optional<qint64> &index) {
    // The theme of the moment the colour was picked.
    const bool modern = m_appearance->appTheme() == AppTheme::Modern;
    enqueue({{id}, false, [modern, index](MindMapDocument d) -> std::optional<MindMapDocument> {
                 std::optional<qint64> &field = modern ? d.coverColorModern : d.coverColor;
                 if (field == index)
                     return std::nullopt;
                 field = index;
                 return d;
             }});
}

void MindMapStore::setCoverColor(const QString &id, const QVariant &index) {
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return;
    std::optional<qint64> value;
    if (index.isValid() && !index.isNull()) {
        bool ok = false;
        const qint64 number = index.toLongLong(&ok);
        if (!ok)
            return;
        value = number;
    }
    setCoverColor(uuid, value);
}

void MindMapStore::moveToTrash(const QSet<QUuid> &ids) {
    // The moment of the press, not of the write, in the whole seconds the
    // file keeps: what the lists hold is what the next launch reads.
    const QDateTime now =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    enqueue({ids, false, [now](MindMapDocument d) -> std::optional<MindMapDocument> {
                 d.deletedAt = now;
                 return d;
             }});
}

void MindMapStore::restore(const QSet<QUuid> &ids) {
    enqueue({ids, true, [](MindMapDocument d) -> std::optional<MindMapDocument> {
                 d.deletedAt.reset();
                 return d;
             }});
}

void MindMapStore::emptyTrash() {
    enqueue({});
}

void MindMapStore::enqueue(Batch batch) {
    m_batches.append(std::move(batch));
    if (!m_batchesRunning)
        runBatches();
}

QCoro::Task<> MindMapStore::batchesSettled() {
    if (!m_batchesRunning)
        co_return;
    Async::Completion<void> settled;
    m_onBatchesSettled.append([settled] { settled.resolve(); });
    co_await settled.wait();
}

QCoro::Task<> MindMapStore::runBatches() {
    const QPointer<MindMapStore> self(this);
    m_batchesRunning = true;
    while (!m_batches.isEmpty()) {
        Batch batch = m_batches.takeFirst();
        auto step = batch.change ? storeBatch(std::move(batch)) : purgeTrash();
        co_await std::move(step);
        // A store that has gone leaves its queue with it.
        if (!self)
            co_return;
    }
    m_batchesRunning = false;
    for (auto &resume : std::exchange(m_onBatchesSettled, {}))
        resume();
}

QCoro::Task<> MindMapStore::storeBatch(Batch batch) {
    const QPointer<MindMapStore> self(this);
    // Each document as the lists hold it now, and its new version.
    QList<MindMapDocument> before;
    QList<MindMapDocument> changed;
    for (const MindMapDocument &d : batch.inTrash ? m_trash : m_maps) {
        if (!batch.ids.remove(d.id))
            continue;
        if (auto next = batch.change(d)) {
            before.append(d);
            changed.append(std::move(*next));
        }
    }
    if (changed.isEmpty())
        co_return;
    QDir().mkpath(mapsDir());
    QList<FileBatch::Write> writes;
    writes.reserve(changed.size());
    for (const MindMapDocument &d : std::as_const(changed))
        writes.append({documentPath(d.id),
                       [d] { return DocumentCoding::encode(d, DocumentCoding::Layout::Pretty); }});
    auto writing = Async::run(CancelToken(),
                              [writes = std::move(writes)] { return FileBatch::writeAll(writes); });
    const std::optional<FileBatch::Problem> problem = co_await std::move(writing);
    if (!self)
        co_return;
    if (problem) {
        // Nothing of the batch is on disk, and nothing changes in memory.
        const qsizetype at = problem->index;
        const QString reason = problem->errorNumber ? RegularFile::reasonText(problem->errorNumber)
                                                    : invalidDocumentReason;
        reportProblem(couldNotSaveTitle(before.value(at).title), reason + notKeptSuffix);
        co_return;
    }
    // A document that another change stored (or deleted) while the files
    // were written took the place of the version this batch started from:
    // it is changed again as it is now, or, when it is gone, its file goes.
    const QHash<QUuid, MindMapDocument> now = storedVersions(changed);
    QList<MindMapDocument> filed;
    QList<MindMapDocument> again;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        const auto current = now.constFind(changed.at(i).id);
        if (current == now.cend())
            RegularFile::remove(documentPath(changed.at(i).id));
        else if (*current == before.at(i))
            filed.append(changed.at(i));
        else
            again.append(*current);
    }
    // Filed as if saved one after the other from the last: those arriving
    // in a list come first there in the order they had.
    std::reverse(filed.begin(), filed.end());
    fileSaved(filed);
    for (const MindMapDocument &current : std::as_const(again)) {
        const bool inList = bool(current.deletedAt) == batch.inTrash;
        const auto next = inList ? batch.change(current) : std::nullopt;
        save(next ? *next : current);
    }
    emit documentStored();
}

QCoro::Task<> MindMapStore::purgeTrash() {
    const QPointer<MindMapStore> self(this);
    const QList<MindMapDocument> trashed = m_trash;
    // Announced before any file goes, even for an empty Trash, so that other
    // devices can be told about every document removed.
    m_purgeRefusal.reset();
    emit documentsPurging(trashed);
    if (const auto refusal = std::exchange(m_purgeRefusal, std::nullopt);
        refusal && !trashed.isEmpty()) {
        reportProblem(couldNotDeleteTitle(trashed.first().title),
                      *refusal + QStringLiteral(". It wasn\u2019t deleted."));
        co_return;
    }
    // Every file that carries the document's id goes before its audio, its
    // own the last of them: a copy left behind would bring the document
    // back at the next launch, and while one cannot be deleted the document
    // keeps its place, and its audio with it.
    QList<FileBatch::Group> groups;
    groups.reserve(trashed.size());
    for (const MindMapDocument &d : trashed) {
        FileBatch::Group group;
        for (const QString &name : m_otherFiles.value(d.id))
            group.files.append(mapsDir() + QLatin1Char('/') + name);
        group.files.append(documentPath(d.id));
        group.required = group.files.size();
        for (const Recording &r : d.recordings) {
            if (const auto path = FileNames::pathIn(m_audioDir, r.audioFileName))
                group.files.append(*path);
        }
        groups.append(group);
    }
    auto removing = Async::run(
        CancelToken(), [groups = std::move(groups)] { return FileBatch::removeGroups(groups); });
    const QList<FileBatch::Removal> removals = co_await std::move(removing);
    if (!self)
        co_return;
    QSet<QUuid> gone;
    QList<MindMapDocument> left;
    std::optional<qsizetype> firstProblem;
    for (qsizetype i = 0; i < trashed.size(); ++i) {
        const FileBatch::Removal &removal = removals.at(i);
        if (removal.removed) {
            gone.insert(trashed.at(i).id);
            m_otherFiles.remove(trashed.at(i).id);
        } else
            left.append(trashed.at(i));
        if (!removal.reason.isEmpty() && !firstProblem)
            firstProblem = i;
    }
    // One notice for the batch: the first document it could not delete.
    if (firstProblem)
        reportProblem(couldNotDeleteTitle(trashed.at(*firstProblem).title),
                      removals.at(*firstProblem).reason + notDeletedSuffix);
    // Those still here are not deleted: their records stay in the cloud.
    if (!left.isEmpty())
        emit documentsNotPurged(left);
    if (m_trash.removeIf([&](const MindMapDocument &d) { return gone.contains(d.id); }) > 0)
        trashDidChange();
}

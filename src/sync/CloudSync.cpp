#include "sync/CloudSync.h"

#include "BuildInfo.h"
#include "model/AppSettings.h"
#include "model/DocumentCoding.h"
#include "platform/async/Async.h"
#include "platform/async/Completion.h"
#include "platform/clouddb/CloudDatabase.h"
#include "platform/files/DataFolder.h"
#include "platform/files/LatestFileWriter.h"
#include "platform/files/RegularFile.h"
#include "store/MindMapStore.h"
#include "store/PartialFiles.h"
#include "sync/CloudForm.h"
#include "sync/CloudLayout.h"
#include "sync/FirstSyncBackup.h"
#include "sync/TimeSlice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace {

bool buildHasCloudSupport() {
#ifdef QUILLORY_CLOUD_SUPPORT
    return true;
#else
    return false;
#endif
}

bool isWorkInProgress(const ProcessingState &state) {
    return state.kind() == ProcessingState::Case::Transcribing ||
           state.kind() == ProcessingState::Case::Summarizing;
}

bool isZoneGoneCode(int code) {
    return code == CloudError::ZoneNotFound || code == CloudError::UserDeletedZone;
}

// The item errors of a batch that report a removed zone.
template <typename Results> CloudError::ItemErrors zoneGoneItems(const Results &results) {
    CloudError::ItemErrors items;
    for (const auto &r : results) {
        if (r.error && isZoneGoneCode(r.error->cloudCode()))
            items.append({r.id, *r.error});
    }
    return items;
}

// Every audio name of the document is a plain file name (or empty): a name
// with a folder part, "." or ".." would let the sender pick where we write.
bool hasSafeAudioNames(const MindMapDocument &document) {
    for (const Recording &r : document.recordings) {
        if (!r.audioFileName.isEmpty() &&
            CloudForm::safeFileName(r.audioFileName) != r.audioFileName)
            return false;
    }
    return true;
}

void removeFolder(const std::optional<QString> &folder) {
    if (folder)
        QDir(*folder).removeRecursively();
}

} // namespace

SyncProblem::SyncProblem(Code code, QString reason)
    : Failure(Domain, code,
              code == NoAccount ? QStringLiteral("no account") : QStringLiteral("some failed")),
      m_reason(std::move(reason)) {}

CloudSync &CloudSync::shared() {
    static CloudSync *instance = new CloudSync(timerDelayedCalls(), buildHasCloudSupport());
    return *instance;
}

CloudSync::CloudSync(DelayedCallFactory delayedCalls, bool available, QObject *parent)
    : QObject(parent), m_delayedCalls(std::move(delayedCalls)),
      m_enabled(AppSettings::shared().syncEnabled()), m_available(available),
      m_state(SyncState::fresh(currentEnvironment())),
      m_stateWriter(std::make_unique<LatestFileWriter>()) {
    if (const QDateTime last = AppSettings::shared().lastSynced(); last.isValid())
        m_lastSynced = last;
}

CloudSync::~CloudSync() = default;

QString CloudSync::currentEnvironment() {
    const QString value = QString::fromUtf8(BuildInfo::cloudEnvironment);
    return value.isEmpty() ? QStringLiteral("Production") : value;
}

void CloudSync::setStore(MindMapStore *store) {
    for (const QMetaObject::Connection &c : std::as_const(m_storeConnections))
        disconnect(c);
    m_storeConnections.clear();
    m_store = store;
    if (store) {
        // Every change the store reports asks for a pass; a purge of the
        // Trash queues remote deletions before any file goes.
        m_storeConnections = {
            connect(store, &MindMapStore::documentStored, this, &CloudSync::scheduleSync),
            connect(store, &MindMapStore::documentsPurging, this, &CloudSync::recordDeletions),
            connect(store, &MindMapStore::documentsNotPurged, this, &CloudSync::withdrawDeletions)};
    }
    m_state = SyncState::load(stateFilePath(), currentEnvironment());
}

void CloudSync::setAccount(const CloudAccount &account) {
    m_account = account;
    m_database.reset();
}

MindMapStore &CloudSync::store() const {
    Q_ASSERT(m_store);
    return *m_store;
}

CloudDatabase &CloudSync::database() {
    if (!m_database) {
        m_database = std::make_unique<CloudDatabase>(m_account);
        // What the server confirmed it keeps; saved with the state after
        // each batch, like the hashes.
        m_database->setOnSavesConfirmed([this](qint64 highest) {
            m_state.acknowledged = std::max(m_state.acknowledged, highest);
        });
    }
    return *m_database;
}

QString CloudSync::stateFilePath() const {
    if (!m_store)
        return QString();
    const QString folder = m_store->baseDir() + QStringLiteral("/Sync");
    DataFolder::ownFolder(folder);
    return folder + QStringLiteral("/state.json");
}

bool CloudSync::saveState(QString *reason) {
    const QString path = stateFilePath();
    // A failed write keeps the last state on disk; the writer remembers it,
    // and the pass that follows writes the state again (unsavedState).
    bool written = true;
    if (!path.isEmpty())
        written = m_stateWriter->writeNow(path, m_state.toJson(), reason);
    emit stateSaved();
    return written;
}

std::optional<QString> CloudSync::unsavedState() {
    const QString path = stateFilePath();
    if (path.isEmpty() || !m_stateWriter->failure(path))
        return std::nullopt;
    QString reason;
    if (saveState(&reason))
        return std::nullopt;
    return reason;
}

void CloudSync::saveProgress() {
    const QString path = stateFilePath();
    if (!path.isEmpty())
        // A copy shares the state's containers: a progress of thousands of
        // documents is made into JSON on the writer's thread, and only the
        // latest waiting one is.
        m_stateWriter->writeLater(path, [state = m_state] { return state.toJson(); });
    emit stateSaved();
}

void CloudSync::resetState() {
    // The queued deletions still stand: the documents stay deleted here, so
    // their records must go once the zones are back.
    SyncState fresh = SyncState::fresh(currentEnvironment());
    fresh.deletions = m_state.deletions;
    fresh.server = m_state.server;
    m_state = fresh;
    saveState();
}

void CloudSync::setSyncing(bool syncing) {
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    emit isSyncingChanged();
}

void CloudSync::setLastSynced(const std::optional<QDateTime> &date) {
    if (m_lastSynced == date)
        return;
    m_lastSynced = date;
    emit lastSyncedChanged();
}

void CloudSync::setProblem(const std::optional<QString> &problem) {
    if (m_problem == problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

void CloudSync::setEnabled(bool enabled) {
    const bool changed = enabled != m_enabled;
    m_enabled = enabled;
    if (changed)
        emit isEnabledChanged();
    AppSettings::shared().setSyncEnabled(enabled);
    if (enabled) {
        startSyncNow();
    } else {
        if (m_pending)
            m_pending->cancel();
        setProblem(std::nullopt);
    }
}

void CloudSync::scheduleSync() {
    if (!m_enabled || !m_available)
        return;
    if (m_pending)
        m_pending->cancel();
    m_pending = m_delayedCalls(debounceDelay, [this] { startSyncNow(); });
}

void CloudSync::recordDeletions(const QList<MindMapDocument> &documents) {
    if (!m_available)
        return;
    const SyncState before = m_state;
    for (const MindMapDocument &document : documents) {
        const QString key = CloudForm::idText(document.id);
        QStringList names;
        for (const Recording &recording : document.recordings)
            names.append(CloudForm::safeFileName(recording.audioFileName));
        m_state.deletions.insert(key, names);
        m_state.hashes.remove(key);
        m_state.tags.remove(key);
        m_state.retry.remove(key);
    }
    // Queued only once on disk: deleted here but never told, the documents
    // would come back from the other devices. So the files stay, and the
    // store says why.
    QString reason;
    if (!saveState(&reason)) {
        m_state = before;
        if (m_store && !documents.isEmpty())
            m_store->refusePurge(reason);
        return;
    }
    scheduleSync();
}

void CloudSync::withdrawDeletions(const QList<MindMapDocument> &documents) {
    if (!m_available)
        return;
    for (const MindMapDocument &document : documents)
        m_state.deletions.remove(CloudForm::idText(document.id));
    saveState();
}

void CloudSync::startSyncNow() {
    // Runs on by itself; the task ends when the pass does.
    syncNow();
}

QCoro::Task<> CloudSync::syncNow() {
    if (!m_enabled || !m_available)
        co_return;
    auto pass = syncOnce();
    co_await std::move(pass);
}

QCoro::Task<> CloudSync::syncOnce() {
    if (!m_available)
        co_return;
    if (m_syncing) {
        m_again = true;
        co_return;
    }
    setSyncing(true);
    m_again = false;
    for (;;) {
        emit passStarted();
        m_counts = {};
        m_refilling = false;
        m_localFailure.reset();
        std::optional<QString> failure;
        bool zoneGone = false;
        try {
            auto steps = runPass();
            co_await std::move(steps);
        } catch (const Failure &error) {
            failure = problemMessage(error);
            zoneGone = isZoneGone(error);
        } catch (const std::exception &) {
            failure = QStringLiteral("Syncing didn't finish. Quillory will try again.");
        }
        // What the pass recorded is on disk before it counts as ended; a
        // write that failed is tried again now, and reported if it fails
        // again: the next pass would do this one's work again.
        auto writing = m_stateWriter->flushed();
        co_await std::move(writing);
        if (const auto unsaved = unsavedState(); unsaved && !failure)
            failure = problemMessage(SyncProblem(SyncProblem::SomeFailed, *unsaved));
        if (failure) {
            setProblem(failure);
            if (zoneGone)
                resetState();
            break;
        }
        setProblem(std::nullopt);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        setLastSynced(now);
        AppSettings::shared().setLastSynced(now);
        if (!m_again)
            break;
        m_again = false;
    }
    setSyncing(false);
    emit passEnded();
}

QCoro::Task<> CloudSync::runPeriodicSync(CancelToken token) {
    while (!token.isCancelled()) {
        auto pass = syncNow();
        co_await std::move(pass);
        Async::Completion<void> waited;
        const auto call = m_delayedCalls(periodicInterval, [waited] { waited.resolve(); });
        try {
            co_await waited.wait(token);
        } catch (const Failure &) {
            // A cancelled wait ends the loop at its test.
        }
    }
}

QString CloudSync::problemMessage(const Failure &error) {
    if (error.domain() == SyncProblem::Domain) {
        if (error.code() == SyncProblem::NoAccount)
            return QStringLiteral("Set up the quillory connection service in ~/.pg_service.conf "
                                  "to sync your mind maps.");
        const auto *problem = dynamic_cast<const SyncProblem *>(&error);
        if (problem && !problem->reason().isEmpty())
            return QStringLiteral(
                       "Some mind maps couldn't be synced (%1). Quillory will try again.")
                .arg(problem->reason());
        return QStringLiteral("Some mind maps couldn't be synced. Quillory will try again.");
    }
    if (error.domain() == CloudError::Domain) {
        // Settings that can never work are no passing outage: the text says
        // which setting of the connection service to check.
        if (const auto *cloud = dynamic_cast<const CloudError *>(&error)) {
            const QStringList &values = cloud->settingValues();
            switch (cloud->setting()) {
            case CloudError::Setting::Address:
                return QStringLiteral("Can't reach the sync server at %1, port %2. Check host and "
                                      "port of the quillory connection service.")
                    .arg(values.value(0), values.value(1));
            case CloudError::Setting::Database:
                return QStringLiteral(
                           "The sync server has no database \u201C%1\u201D. Check dbname "
                           "of the quillory connection service.")
                    .arg(values.value(0));
            case CloudError::Setting::TlsMode:
                return QStringLiteral("Can't connect securely to the sync server as sslmode=%1 "
                                      "asks. Check sslmode of the quillory connection service.")
                    .arg(values.value(0));
            case CloudError::Setting::None:
                break;
            }
        }
        switch (error.code()) {
        case CloudError::NetworkUnavailable:
        case CloudError::NetworkFailure:
        case CloudError::ServiceUnavailable:
        case CloudError::RequestRateLimited:
        case CloudError::ZoneBusy:
            return QStringLiteral(
                "Offline or the sync server is busy. Quillory will sync when it can.");
        case CloudError::NotAuthenticated:
            return QStringLiteral("Check the password of the quillory connection service to sync "
                                  "your mind maps.");
        case CloudError::QuotaExceeded:
            return QStringLiteral(
                "Your space on the sync server is full, so new mind maps can't be synced.");
        case CloudError::ZoneNotFound:
        case CloudError::UserDeletedZone:
            return QStringLiteral(
                "Your copy on the sync server was removed. Quillory will upload your mind maps "
                "again.");
        default:
            return QStringLiteral("Syncing didn't finish (%1). Quillory will try again.")
                .arg(error.code());
        }
    }
    // A failure here (a backup or a temporary file that could not be
    // written) names its reason.
    if (!error.description().isEmpty())
        return QStringLiteral("Syncing didn't finish (%1). Quillory will try again.")
            .arg(error.description());
    return QStringLiteral("Syncing didn't finish. Quillory will try again.");
}

bool CloudSync::isZoneGone(const Failure &error) {
    const auto *cloud = dynamic_cast<const CloudError *>(&error);
    if (!cloud)
        return false;
    if (isZoneGoneCode(cloud->cloudCode()))
        return true;
    for (const auto &[id, item] : cloud->partialErrors()) {
        if (isZoneGoneCode(item.cloudCode()))
            return true;
    }
    return false;
}

QCoro::Task<> CloudSync::runPass() {
    // Made if missing; a link in its place is refused, so no state is ever
    // written through it (the state's writes go through the folder too).
    // A pass without a store (a sync engine not yet given one) has no folder.
    QString folderProblem;
    if (m_store &&
        !DataFolder::ownFolder(m_store->baseDir() + QStringLiteral("/Sync"), &folderProblem))
        throw Failure(QStringLiteral("Sync"), 0, folderProblem);
    auto account = prepareAccountAndZones();
    co_await std::move(account);
    auto pull = pullChanges();
    co_await std::move(pull);
    auto lost = findLostRecords();
    co_await std::move(lost);
    auto push = pushChanges();
    co_await std::move(push);
    if (m_localFailure)
        throw SyncProblem(SyncProblem::SomeFailed, *m_localFailure);
}

void CloudSync::noteLocalFailure(const QString &reason) {
    if (!m_localFailure)
        m_localFailure = reason;
}

QCoro::Task<> CloudSync::prepareAccountAndZones() {
    auto asking = database().accountStatus();
    const AccountInfo account = co_await std::move(asking);
    if (account.status != AccountStatus::Available)
        throw SyncProblem(SyncProblem::NoAccount);
    if (m_state.server != account.serverIdentity) {
        // A state made against another server says nothing about this one.
        if (m_state.server)
            m_state = SyncState::fresh(currentEnvironment());
        m_state.server = account.serverIdentity;
        saveState();
    }
    if (m_state.zonesCreated)
        co_return;
    // Copying the whole library takes seconds: a worker does it.
    auto backingUp = Async::run(
        CancelToken(), [folder = store().baseDir(), day = QDateTime::currentDateTimeUtc().date()] {
            QString failure;
            return FirstSyncBackup::make(folder, day, &failure) ? QString() : failure;
        });
    if (const QString backupFailure = co_await std::move(backingUp); !backupFailure.isNull())
        throw Failure(QStringLiteral("Backup"), 0, backupFailure);
    auto zones = database().modifyRecordZones({CloudLayout::mapsZone, CloudLayout::audioZone}, {});
    co_await std::move(zones);
    m_state.zonesCreated = true;
    saveState();
}

// ---- pull

bool CloudSync::applyRemoteDocument(const MindMapDocument &incoming) {
    const QString hash = CloudForm::documentHash(incoming);
    if (!takesRemoteDocument(incoming, hash))
        return false;
    if (!store().save(incoming)) {
        notStored(CloudForm::idText(incoming.id));
        return false;
    }
    m_state.hashes.insert(CloudForm::idText(incoming.id), hash);
    return true;
}

bool CloudSync::takesRemoteDocument(const MindMapDocument &incoming, const QString &incomingHash) {
    if (isWorkInProgress(incoming.state))
        return false;
    const QString key = CloudForm::idText(incoming.id);
    if (m_state.deletions.contains(key))
        return false;
    const auto local = store().findDocument(incoming.id);
    if (local) {
        const QString localHash = m_hashes.hash(*local);
        if (localHash == incomingHash) {
            // While refilling, the server's copy is not trusted to stay:
            // the push sends it again.
            if (!m_refilling)
                m_state.hashes.insert(key, incomingHash);
            return false;
        }
        if (isWorkInProgress(local->state))
            return false;
        const auto known = m_state.hashes.constFind(key);
        const bool unchangedHere = known != m_state.hashes.cend() && *known == localHash;
        // Moments count in whole seconds, the precision documents are kept
        // and exchanged in: a version read back from its file or from the
        // cloud has no fraction, one still in memory may have one.
        const qint64 localMoment = CloudLayout::moment(*local).toSecsSinceEpoch();
        if (!unchangedHere && localMoment > CloudLayout::moment(incoming).toSecsSinceEpoch())
            return false;
    }
    return true;
}

void CloudSync::notStored(const QString &key) {
    // Not on disk: no hash, so it is not taken as exchanged, and the record
    // is fetched again at the next pass.
    m_state.retry.insert(key);
    noteLocalFailure(store().saveProblemSystemReason());
}

void CloudSync::applyRemoteDeletion(const QString &recordName) {
    m_state.retry.remove(recordName);
    m_state.tags.remove(recordName);
    const auto id = DocumentCoding::parseUuid(recordName);
    const auto local = id ? store().findDocument(*id) : std::nullopt;
    if (!local) {
        m_state.hashes.remove(recordName);
        return;
    }
    const auto known = m_state.hashes.constFind(recordName);
    if (known != m_state.hashes.cend() && *known == m_hashes.hash(*local)) {
        store().removeDocument(*id);
        m_state.hashes.remove(recordName);
        ++m_counts.pulled;
        return;
    }
    // Kept, since it changed here: its audio went with the deleted record,
    // so the push must send it again with the document.
    for (const Recording &r : local->recordings)
        m_state.audio.remove(CloudForm::safeFileName(r.audioFileName));
}

CloudSync::Incoming CloudSync::decodeRecord(const CloudRecord &record) {
    Incoming in;
    const CloudAsset *data = record.asset(CloudLayout::dataKey);
    if (!data)
        return in;
    QFile file(data->fileURL);
    if (!file.open(QIODevice::ReadOnly)) {
        in.unreadable = true;
        return in;
    }
    if (file.size() > maxRecordBytes)
        return in;
    auto document = DocumentCoding::decodeDocument(file.readAll());
    // The record's name must be the document's own id, so a record cannot
    // overwrite another document, and its audio names must be plain names.
    if (!document || CloudForm::idText(document->id) != record.id.name ||
        !hasSafeAudioNames(*document) || document->nodes.size() > maxRecordNodes)
        return in;
    in.hash = CloudForm::documentHash(*document);
    in.document = std::move(document);
    return in;
}

QCoro::Task<> CloudSync::applyRecords(QList<RecordResult> records, QSet<QString> &names) {
    // Read, decoded and hashed on the workers, several at once.
    auto decoding = Async::mapped(CancelToken(), records, [](const RecordResult &r) {
        return r.record ? decodeRecord(*r.record) : Incoming{};
    });
    const QList<Incoming> decoded = co_await std::move(decoding);
    // In slices of the main thread: each record is compared with the local
    // document, and the documents a slice chose are written on the workers
    // and filed into the store at once, before the next slice compares.
    qsizetype next = 0;
    while (next < records.size()) {
        QList<ToStore> chosen;
        TimeSlice slice;
        for (; next < records.size() && !slice.isOver(); ++next) {
            const RecordResult &r = records.at(next);
            if (!r.record) {
                m_state.retry.insert(r.id.name);
                continue;
            }
            if (auto one = chooseRecord(*r.record, decoded.at(next)))
                chosen.append(std::move(*one));
        }
        if (chosen.isEmpty()) {
            if (next < records.size()) {
                auto pausing = slice.next();
                co_await std::move(pausing);
            }
            continue;
        }
        QList<MindMapDocument> documents;
        documents.reserve(chosen.size());
        for (const ToStore &c : std::as_const(chosen))
            documents.append(c.document);
        auto saving = store().saveAll(documents);
        const QList<MindMapStore::Saved> saved = co_await std::move(saving);
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            const ToStore &c = chosen.at(i);
            const QString key = CloudForm::idText(c.document.id);
            switch (saved.at(i)) {
            case MindMapStore::Saved::Written:
                m_state.hashes.insert(key, c.hash);
                m_hashes.remember(c.document, c.hash);
                if (c.incoming) {
                    ++m_counts.pulled;
                    for (const Recording &rec : c.document.recordings)
                        names.insert(CloudForm::safeFileName(rec.audioFileName));
                }
                break;
            case MindMapStore::Saved::Failed:
                notStored(key);
                break;
            case MindMapStore::Saved::Overtaken:
                // Changed here meanwhile: compared again at the next pass.
                m_state.retry.insert(key);
                break;
            }
        }
        // Filing them was a step of its own: the window answers before the
        // next slice compares.
        if (next < records.size()) {
            auto pausing = slice.next();
            co_await std::move(pausing);
        }
    }
}

std::optional<CloudSync::ToStore> CloudSync::chooseRecord(const CloudRecord &record,
                                                          const Incoming &in) {
    const QString key = record.id.name;
    if (in.unreadable) {
        m_state.retry.insert(key);
        return std::nullopt;
    }
    if (!in.document)
        return std::nullopt;
    const MindMapDocument &incoming = *in.document;
    // The server holds this version at least, applied here or not.
    if (!m_state.deletions.contains(key))
        m_state.tags.insert(key, record.changeTag);
    if (m_state.retry.remove(key)) {
        // Applied before but not written: written now if nothing changed.
        const auto local = store().findDocument(incoming.id);
        if (local && m_hashes.hash(*local) == in.hash && !m_state.hashes.contains(key))
            return ToStore{*local, in.hash, false};
    }
    if (!takesRemoteDocument(incoming, in.hash))
        return std::nullopt;
    return ToStore{incoming, in.hash, true};
}

QCoro::Task<> CloudSync::retryFailedRecords(QSet<QString> &names) {
    if (m_state.retry.isEmpty())
        co_return;
    QStringList keys(m_state.retry.cbegin(), m_state.retry.cend());
    keys.sort();
    for (const QStringList &batch : CloudForm::chunked(keys, 100)) {
        QList<RecordID> ids;
        for (const QString &key : batch)
            ids.append({CloudLayout::mapsZone, key});
        auto fetching = database().records(ids);
        const QList<RecordResult> results = co_await std::move(fetching);
        QList<RecordResult> found;
        for (const RecordResult &r : results) {
            if (r.record)
                found.append(r);
            else if (r.error && r.error->cloudCode() == CloudError::UnknownItem)
                m_state.retry.remove(r.id.name); // gone; its deletion comes with the changes
        }
        auto applying = applyRecords(found, names);
        co_await std::move(applying);
    }
    saveProgress();
}

QCoro::Task<> CloudSync::checkServerKeptItsChanges() {
    auto asking = database().latestChange({CloudLayout::mapsZone, CloudLayout::audioZone});
    const qint64 latest = co_await std::move(asking);
    if (latest < m_state.acknowledged)
        refillForgetfulServer();
    m_state.acknowledged = std::max(m_state.acknowledged, latest);
}

void CloudSync::refillForgetfulServer() {
    SyncState fresh = SyncState::fresh(currentEnvironment());
    fresh.deletions = m_state.deletions;
    fresh.server = m_state.server;
    fresh.zonesCreated = m_state.zonesCreated;
    m_state = fresh;
    m_refilling = true;
    saveState();
}

QCoro::Task<> CloudSync::pullChanges() {
    auto checking = checkServerKeptItsChanges();
    co_await std::move(checking);
    std::optional<QByteArray> token = m_state.token();
    auto looking = missingAudioOfStoredDocuments();
    QSet<QString> names = co_await std::move(looking);
    // The local side of every comparison, taken on the workers beforehand
    // (the push uses them too).
    auto hashing = m_hashes.hashAhead({store().maps(), store().trash()});
    co_await std::move(hashing);
    auto retrying = retryFailedRecords(names);
    co_await std::move(retrying);
    for (;;) {
        ZoneChanges page;
        bool expired = false;
        try {
            auto fetching = database().recordZoneChanges(CloudLayout::mapsZone, token);
            page = co_await std::move(fetching);
        } catch (const CloudError &error) {
            if (error.cloudCode() != CloudError::ChangeTokenExpired || !token)
                throw;
            expired = true;
        }
        if (expired) {
            token.reset();
            continue;
        }
        auto applying = applyRecords(page.modifications, names);
        co_await std::move(applying);
        // The records' downloaded files go with the last copy of them: a
        // worker lets go of it, so a page's deletions wait for no disk.
        auto releasing =
            Async::run(CancelToken(),
                       [applied = std::move(page.modifications)]() mutable { applied.clear(); });
        co_await std::move(releasing);
        TimeSlice slice;
        for (const ZoneDeletion &deletion : std::as_const(page.deletions)) {
            if (slice.isOver()) {
                auto pausing = slice.next();
                co_await std::move(pausing);
            }
            applyRemoteDeletion(deletion.id.name);
        }
        m_state.setToken(page.token);
        token = m_state.token();
        saveProgress();
        if (!page.moreComing)
            break;
    }
    auto audio = fetchMissingAudio(names);
    co_await std::move(audio);
}

QCoro::Task<QSet<QString>> CloudSync::missingAudioOfStoredDocuments() const {
    // A worker goes through the lists as they are now (copies that share
    // their data) and looks at the disk for each name.
    auto looking = Async::run(CancelToken(), [maps = store().maps(), trash = store().trash(),
                                              audioDir = store().audioDir()] {
        QSet<QString> missing;
        for (const auto *list : {&maps, &trash}) {
            for (const MindMapDocument &d : *list) {
                for (const Recording &r : d.recordings) {
                    const QString name = CloudForm::safeFileName(r.audioFileName);
                    if (!name.isEmpty() && !QFileInfo::exists(audioDir + u'/' + name))
                        missing.insert(name);
                }
            }
        }
        return missing;
    });
    co_return co_await std::move(looking);
}

QCoro::Task<> CloudSync::fetchMissingAudio(QSet<QString> names) {
    const QString audioDir = store().audioDir();
    // A look at the disk for each: a worker's.
    auto looking = Async::run(CancelToken(), [names = std::move(names), audioDir] {
        QStringList missing;
        for (const QString &name : names) {
            if (!name.isEmpty() && CloudForm::safeFileName(name) == name &&
                !QFileInfo::exists(audioDir + u'/' + name))
                missing.append(name);
        }
        missing.sort();
        return missing;
    });
    const QStringList missing = co_await std::move(looking);
    for (const QStringList &batch : CloudForm::chunked(missing, 20)) {
        QList<RecordID> ids;
        for (const QString &name : batch)
            ids.append({CloudLayout::audioZone, name});
        auto fetching = database().records(ids);
        const QList<RecordResult> results = co_await std::move(fetching);
        // Copied on the workers, each under a passing name and then
        // renamed, so an interrupted copy never stands as the finished file.
        // A name counts as held here only once its file is; one that could
        // not be written is asked for again at the next pass, as the
        // documents naming it still miss it.
        auto copying = Async::mapped(CancelToken(), results, [audioDir](const RecordResult &r) {
            const CloudAsset *file = r.record ? r.record->asset(CloudLayout::fileKey) : nullptr;
            if (!file)
                return std::optional<QString>(); // nothing to copy
            const QString target = audioDir + u'/' + r.id.name;
            const QString partial = PartialFiles::downloadPath(audioDir, r.id.name);
            QFile::remove(partial);
            QString reason;
            if (!RegularFile::copyToNew(file->fileURL, partial, &reason))
                return std::optional<QString>(reason);
            if (::rename(QFile::encodeName(partial).constData(),
                         QFile::encodeName(target).constData()) != 0) {
                reason = RegularFile::reasonText(errno);
                QFile::remove(partial);
                return std::optional<QString>(reason);
            }
            return std::optional<QString>(QString());
        });
        const QList<std::optional<QString>> copied = co_await std::move(copying);
        for (qsizetype i = 0; i < results.size(); ++i) {
            if (!copied.at(i))
                continue;
            if (copied.at(i)->isEmpty())
                m_state.audio.insert(results.at(i).id.name);
            else
                noteLocalFailure(*copied.at(i));
        }
        // Each batch is kept, so a pass cut short keeps what did arrive.
        saveProgress();
    }
}

QCoro::Task<> CloudSync::findLostRecords() {
    if (m_refilling || (m_sinceLostRecordsCheck.isValid() &&
                        !m_sinceLostRecordsCheck.hasExpired(lostRecordsInterval.count())))
        co_return;
    QHash<QString, QString> maps;
    maps.reserve(m_state.hashes.size());
    for (auto it = m_state.hashes.cbegin(); it != m_state.hashes.cend(); ++it)
        maps.insert(it.key(), m_state.tags.value(it.key()));
    QHash<QString, QString> audio;
    audio.reserve(m_state.audio.size());
    for (const QString &name : std::as_const(m_state.audio))
        audio.insert(name, QString());
    auto askingMaps = database().lostRecords(CloudLayout::mapsZone, maps);
    const QStringList lostMaps = co_await std::move(askingMaps);
    auto askingAudio = database().lostRecords(CloudLayout::audioZone, audio);
    const QStringList lostAudio = co_await std::move(askingAudio);
    m_sinceLostRecordsCheck.start();
    if (lostMaps.isEmpty() && lostAudio.isEmpty())
        co_return;
    for (const QString &key : lostMaps) {
        m_state.hashes.remove(key);
        m_state.tags.remove(key);
    }
    if (!lostAudio.isEmpty()) {
        // A file goes up with a document that names it: those documents
        // count as not sent either.
        const QSet<QString> gone(lostAudio.cbegin(), lostAudio.cend());
        for (const auto *list : {&store().maps(), &store().trash()}) {
            for (const MindMapDocument &d : *list) {
                for (const Recording &r : d.recordings) {
                    if (gone.contains(CloudForm::safeFileName(r.audioFileName))) {
                        const QString key = CloudForm::idText(d.id);
                        m_state.hashes.remove(key);
                        m_state.tags.remove(key);
                        break;
                    }
                }
            }
        }
        for (const QString &name : gone)
            m_state.audio.remove(name);
    }
    saveProgress();
}

// ---- push

QCoro::Task<> CloudSync::pushChanges() {
    // The lists as they are now (copies that share their data).
    const QList<QList<MindMapDocument>> lists{store().maps(), store().trash()};
    const QString audioDir = store().audioDir();
    auto hashing = m_hashes.hashAhead(lists);
    co_await std::move(hashing);

    QList<MindMapDocument> changed;
    QHash<QString, QString> changedHashes; // kept for the batches: encoding is the costly part
    TimeSlice slice;
    for (const QList<MindMapDocument> &list : lists) {
        for (const MindMapDocument &d : list) {
            if (slice.isOver()) {
                auto pausing = slice.next();
                co_await std::move(pausing);
            }
            // Work in progress is never pushed, nor a document that arrived
            // but is not on disk yet: it is no change of ours.
            const QString key = CloudForm::idText(d.id);
            if (isWorkInProgress(d.state) || m_state.retry.contains(key))
                continue;
            const QString hash = m_hashes.hash(d);
            const auto known = m_state.hashes.constFind(key);
            if (known == m_state.hashes.cend() || *known != hash) {
                changed.append(d);
                changedHashes.insert(key, hash);
            }
        }
    }
    m_hashes.forgetUnused();

    QStringList named;
    QSet<QString> collected;
    for (const MindMapDocument &d : std::as_const(changed)) {
        if (slice.isOver()) {
            auto pausing = slice.next();
            co_await std::move(pausing);
        }
        for (const Recording &r : d.recordings) {
            const QString name = CloudForm::safeFileName(r.audioFileName);
            if (name.isEmpty() || m_state.audio.contains(name) || collected.contains(name))
                continue;
            collected.insert(name);
            named.append(name);
        }
    }
    // Only files that are here go up; a worker looks at the disk. A link in
    // the audio folder is no recording of ours: it is never followed, so
    // nothing outside the data folder is sent.
    auto looking = Async::run(CancelToken(), [named, audioDir] {
        QList<CloudRecord> records;
        for (const QString &name : named) {
            if (RegularFile::exists(audioDir + u'/' + name))
                records.append(CloudLayout::audioRecord(name, audioDir));
        }
        return records;
    });
    const QList<CloudRecord> audioRecords = co_await std::move(looking);

    for (const QList<CloudRecord> &batch : CloudForm::chunked(audioRecords, 10)) {
        auto sending = database().modifyRecords(batch, {}, SavePolicy::AllKeys, true);
        const ModifyResults results = co_await std::move(sending);
        if (const auto gone = zoneGoneItems(results.saved); !gone.isEmpty())
            throw CloudError::partialFailure(gone);
        for (const SaveResult &r : results.saved) {
            if (r.error)
                throw SyncProblem(SyncProblem::SomeFailed);
            m_state.audio.insert(r.id.name);
        }
        saveProgress();
    }

    QList<CloudRecord> ownSaves; // the map records as this push saved them
    QString folderError;
    const std::optional<QString> folder =
        CloudLayout::uploadFolder(store().baseDir(), &folderError);
    // A batch's records are made (encoded and written out) on the worker
    // threads while the batch before it uploads: the server does not wait
    // for them.
    std::optional<QCoro::Task<QList<std::optional<CloudRecord>>>> making;
    std::exception_ptr failure;
    try {
        if (!changed.isEmpty() && !folder)
            throw Failure(QStringLiteral("File"), 0, folderError);
        const QList<QList<MindMapDocument>> batches = CloudForm::chunked(changed, 50);
        const auto makeRecords =
            [folder = folder.value_or(QString())](const QList<MindMapDocument> &batch) {
                return Async::mapped(CancelToken(), batch, [folder](const MindMapDocument &d) {
                    return CloudLayout::mapRecord(d, folder);
                });
            };
        if (!batches.isEmpty())
            making = makeRecords(batches.constFirst());
        for (qsizetype b = 0; b < batches.size(); ++b) {
            auto made = std::move(*making);
            making.reset();
            const QList<std::optional<CloudRecord>> batch = co_await std::move(made);
            QList<CloudRecord> records;
            QHash<QString, QString> batchHashes;
            for (const std::optional<CloudRecord> &record : batch) {
                if (!record)
                    continue;
                records.append(*record);
                batchHashes.insert(record->id.name, changedHashes.value(record->id.name));
            }
            if (b + 1 < batches.size())
                making = makeRecords(batches.at(b + 1));
            if (records.isEmpty())
                continue;
            auto sending = database().modifyRecords(records, {}, SavePolicy::AllKeys, true);
            const ModifyResults results = co_await std::move(sending);
            if (const auto gone = zoneGoneItems(results.saved); !gone.isEmpty())
                throw CloudError::partialFailure(gone);
            for (const SaveResult &r : results.saved) {
                if (r.error)
                    throw SyncProblem(SyncProblem::SomeFailed);
                // A document deleted for good meanwhile keeps no hash.
                if (!m_state.deletions.contains(r.id.name)) {
                    m_state.hashes.insert(r.id.name, batchHashes.value(r.id.name));
                    if (r.record)
                        m_state.tags.insert(r.id.name, r.record->changeTag);
                }
                ++m_counts.pushed;
                if (r.record)
                    ownSaves.append(*r.record);
            }
            saveProgress();
        }

        // The next pull would only fetch back what was just saved here.
        if (const std::optional<QByteArray> token = m_state.token(); token && !ownSaves.isEmpty()) {
            auto moving = database().tokenPastOwnSaves(CloudLayout::mapsZone, *token, ownSaves);
            m_state.setToken(co_await std::move(moving));
            saveProgress();
        }

        if (!m_state.deletions.isEmpty()) {
            const QMap<QString, QStringList> sent = m_state.deletions;
            QList<RecordID> ids;
            for (auto it = sent.cbegin(); it != sent.cend(); ++it)
                ids += CloudLayout::deletionIds(it.key(), it.value());
            QSet<RecordID> done;
            CloudError::ItemErrors gone;
            for (const QList<RecordID> &batch : CloudForm::chunked(ids, 100)) {
                auto deleting =
                    database().modifyRecords({}, batch, SavePolicy::IfServerRecordUnchanged, true);
                const ModifyResults results = co_await std::move(deleting);
                gone += zoneGoneItems(results.deleted);
                for (const DeleteResult &r : results.deleted) {
                    // Deleted now, or not there at all: either way it is gone.
                    if (!r.error || r.error->cloudCode() == CloudError::UnknownItem)
                        done.insert(r.id);
                }
            }
            if (!gone.isEmpty())
                throw CloudError::partialFailure(gone);
            // The next pull would only fetch back the marks of these.
            QList<RecordID> ownDeletions;
            for (const RecordID &id : std::as_const(done)) {
                if (id.zone == CloudLayout::mapsZone)
                    ownDeletions.append(id);
            }
            if (const std::optional<QByteArray> token = m_state.token();
                token && !ownDeletions.isEmpty()) {
                auto moving =
                    database().tokenPastOwnSaves(CloudLayout::mapsZone, *token, {}, ownDeletions);
                m_state.setToken(co_await std::move(moving));
            }
            bool allSettled = true;
            for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
                bool settled = true;
                for (const RecordID &id : CloudLayout::deletionIds(it.key(), it.value()))
                    settled = settled && done.contains(id);
                allSettled = allSettled && settled;
                // An entry queued again during the requests waits for the next push.
                if (!settled || m_state.deletions.value(it.key()) != it.value())
                    continue;
                for (const QString &name : it.value())
                    m_state.audio.remove(name);
                m_state.deletions.remove(it.key());
                ++m_counts.deleted;
            }
            saveProgress();
            if (!allSettled)
                throw SyncProblem(SyncProblem::SomeFailed);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A batch still being made writes into the upload folder: it ends
    // before the folder goes, or the next pass would find its files there.
    if (making) {
        auto pending = std::move(*making);
        making.reset();
        try {
            co_await std::move(pending);
        } catch (...) {
        }
    }
    // Thousands of files at a first pass: a worker removes them.
    auto removing = Async::run(CancelToken(), [folder] { removeFolder(folder); });
    co_await std::move(removing);
    if (failure)
        std::rethrow_exception(failure);
}

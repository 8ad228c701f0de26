#pragma once

#include "model/Models.h"
#include "platform/async/CancelToken.h"
#include "platform/async/Failure.h"
#include "platform/clouddb/CloudAccount.h"
#include "platform/clouddb/CloudResults.h"
#include "sync/DelayedCall.h"
#include "sync/DocumentHashes.h"
#include "sync/SyncState.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class CloudDatabase;
class LatestFileWriter;
class CloudError;
class MindMapStore;
struct CloudRecord;

// The sync engine's own failures.
class SyncProblem : public Failure {
public:
    static constexpr QLatin1String Domain{"SyncProblem"};
    enum Code { NoAccount = 1, SomeFailed = 2 };
    // reason: the system's reason of a failure here ("No space left on
    // device"), when one is known.
    explicit SyncProblem(Code code, QString reason = QString());
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Keeps every document and its audio the same on all of the user's
// computers through the user's private cloud database. Decides when a sync
// pass runs (the switch, a debounced request after every stored change, a
// periodic loop, "Sync Now") and runs it: the account and the two zones,
// then the pull of what changed elsewhere, then the push of what changed
// here. Every failure becomes one user-facing text, problem. Confined to
// the main thread; at most one pass runs at a time.
class CloudSync : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(QDateTime lastSynced READ lastSyncedValue NOTIFY lastSyncedChanged)
    Q_PROPERTY(QString problem READ problemValue NOTIFY problemChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)
public:
    static constexpr std::chrono::milliseconds debounceDelay{6000};
    static constexpr std::chrono::milliseconds periodicInterval{300000};
    // How often a pass asks whether the server still holds what this device
    // sent it (the first pass after launch always does).
    static constexpr std::chrono::milliseconds lostRecordsInterval{3600000};
    // Incoming documents larger than this, or with more nodes, are passed
    // over like any other record that cannot be applied: no computer of the
    // user makes one, and applying one would hold the pass and its memory.
    static constexpr qint64 maxRecordBytes = 16 * 1024 * 1024;
    static constexpr qsizetype maxRecordNodes = 100000;

    static CloudSync &shared();

    // For tests: an engine with its own clock and availability.
    CloudSync(DelayedCallFactory delayedCalls, bool available, QObject *parent = nullptr);
    ~CloudSync() override;

    // The store whose documents this engine syncs: the engine listens to
    // what it stores and purges from now on, and its data folder holds the
    // sync state, which is loaded now.
    void setStore(MindMapStore *store);
    // The cloud account to use (the connection service "quillory" unless set).
    void setAccount(const CloudAccount &account);

    bool isEnabled() const { return m_enabled; }
    // Every assignment, also of the present value, writes the user default;
    // on, it starts a pass; off, it cancels the waiting debounced pass and
    // clears problem.
    void setEnabled(bool enabled);
    bool isSyncing() const { return m_syncing; }
    std::optional<QDateTime> lastSynced() const { return m_lastSynced; }
    std::optional<QString> problem() const { return m_problem; }
    bool isAvailable() const { return m_available; }

    // Restarts the 6 s wait after which one pass runs, so a burst of changes
    // leads to one pass 6 s after the last of them. Does nothing unless sync
    // is both enabled and available.
    void scheduleSync();

    // Queues the remote deletion of documents about to be deleted for good,
    // forgets their content hashes and saves the state. Works while sync is
    // off, as long as this build may sync at all.
    void recordDeletions(const QList<MindMapDocument> &documents);
    // Takes back the queued deletions of documents whose files could not
    // be deleted after all: they stay, so their records must too. They are
    // pushed again at the next pass (their hashes are gone).
    void withdrawDeletions(const QList<MindMapDocument> &documents);

    // One pass with its re-runs, when sync is enabled and available; while
    // a pass runs, a request marks it to run once more. Never throws.
    QCoro::Task<> syncNow();
    // For views: starts syncNow without waiting for it.
    Q_INVOKABLE void startSyncNow();
    // One pass whatever the switch says (the command-line tool).
    QCoro::Task<> syncOnce();

    // A pass every 300 s, the first at once, until token is cancelled.
    QCoro::Task<> runPeriodicSync(CancelToken token = {});

    // What the last pass moved: documents applied or removed here,
    // documents uploaded, remote deletions sent.
    struct Counts {
        int pulled = 0;
        int pushed = 0;
        int deleted = 0;
    };
    Counts lastCounts() const { return m_counts; }

    const SyncState &state() const { return m_state; }
    // What recordDeletions queued: document id text to its audio file names.
    const QMap<QString, QStringList> &pendingDeletions() const { return m_state.deletions; }
    // The content hashes the engine keeps, keyed like pendingDeletions.
    const QHash<QString, QString> &hashes() const { return m_state.hashes; }
    // Where the state is kept; empty without a store.
    QString stateFilePath() const;

    // The user-facing text of a failed pass.
    static QString problemMessage(const Failure &error);
    // A removed zone, also when reported by one item of a batch.
    static bool isZoneGone(const Failure &error);
    static QString currentEnvironment();

    // Rules of the pull, for tests.
    bool applyRemoteDocument(const MindMapDocument &incoming);
    void applyRemoteDeletion(const QString &recordName);

signals:
    void isEnabledChanged();
    void isSyncingChanged();
    void lastSyncedChanged();
    void problemChanged();
    // A pass began (its steps start from the account check).
    void passStarted();
    // A pass ended, successfully or not.
    void passEnded();
    // The state was saved after a step of a pass: written to its file, or
    // handed to the background writer, which a pass waits for before it
    // ends.
    void stateSaved();

private:
    QDateTime lastSyncedValue() const { return m_lastSynced.value_or(QDateTime()); }
    QString problemValue() const { return m_problem.value_or(QString()); }
    void setSyncing(bool syncing);
    void setLastSynced(const std::optional<QDateTime> &date);
    void setProblem(const std::optional<QString> &problem);
    MindMapStore &store() const;
    CloudDatabase &database();
    // Writes the state now; false, with the system's reason, when it could
    // not be written.
    bool saveState(QString *reason = nullptr);
    // When the latest write of the state failed, writes it again: the reason
    // when that fails too.
    std::optional<QString> unsavedState();
    // Saves the state without waiting for the disk: for the steps of a pass,
    // where a save that did not happen only means the next pass does that
    // step's work again. The pass ends once they are on disk.
    void saveProgress();
    void resetState();

    QCoro::Task<> runPass();
    QCoro::Task<> prepareAccountAndZones();
    QCoro::Task<> pullChanges();
    // An incoming record's document, decoded and hashed; none when the
    // record cannot be applied (unreadable: its file could not be read).
    struct Incoming {
        std::optional<MindMapDocument> document;
        QString hash;
        bool unreadable = false;
    };
    // For a worker: reads and checks the record's document.
    static Incoming decodeRecord(const CloudRecord &record);
    // Decodes the records on the workers, then applies them in slices of
    // the main thread, each slice's documents written at once; those to
    // fetch again go to the state's retry list. Adds the audio names of the
    // applied documents to names.
    QCoro::Task<> applyRecords(QList<RecordResult> records, QSet<QString> &names);
    // A document to store for a record, with its hash; incoming: the
    // record's own (else a local one written again).
    struct ToStore {
        MindMapDocument document;
        QString hash;
        bool incoming = true;
    };
    // Decides what an incoming record changes here: the document to store,
    // if any. Notes the record's tag, and a record to fetch again.
    std::optional<ToStore> chooseRecord(const CloudRecord &record, const Incoming &incoming);
    // Whether an incoming document replaces the local one (the rules of
    // applyRemoteDocument, without the write); records the hash of a copy
    // equal to it.
    bool takesRemoteDocument(const MindMapDocument &incoming, const QString &incomingHash);
    // A document that could not be written here: fetched again at the next
    // pass, which ends with the reason.
    void notStored(const QString &key);
    QCoro::Task<> retryFailedRecords(QSet<QString> &names);
    QCoro::Task<> fetchMissingAudio(QSet<QString> names);
    // The audio names of stored documents whose files are not here.
    QCoro::Task<QSet<QString>> missingAudioOfStoredDocuments() const;
    // Checks whether the server lost changes it had confirmed and, when it
    // did, forgets what the state says it holds (see refillForgetfulServer).
    QCoro::Task<> checkServerKeptItsChanges();
    // Like a removed zone: nothing the state says the server holds is
    // trusted, so this pass pulls from the beginning and pushes every
    // document and its audio again; queued deletions stay.
    void refillForgetfulServer();
    // Something could not be written here during this pass: the pass ends
    // with SomeFailed and the first such reason.
    void noteLocalFailure(const QString &reason);
    // Asks the server whether it still holds every record the state says
    // it does; those it lost (deleted without a deletion mark, as a restore
    // from an older backup does) count as not sent, so the push sends them
    // again. At the first pass after launch, then at most once in
    // lostRecordsInterval.
    QCoro::Task<> findLostRecords();
    QCoro::Task<> pushChanges();

    DelayedCallFactory m_delayedCalls;
    std::unique_ptr<DelayedCall> m_pending;
    bool m_enabled = false;
    bool m_syncing = false;
    std::optional<QDateTime> m_lastSynced;
    std::optional<QString> m_problem;
    bool m_available = false;
    bool m_again = false;
    SyncState m_state;
    DocumentHashes m_hashes;
    std::unique_ptr<LatestFileWriter> m_stateWriter;
    QPointer<MindMapStore> m_store;
    QList<QMetaObject::Connection> m_storeConnections;
    CloudAccount m_account;
    std::unique_ptr<CloudDatabase> m_database;
    Counts m_counts;
    // This pass pushes everything again (refillForgetfulServer).
    bool m_refilling = false;
    // Since the last findLostRecords; not started before the first.
    QElapsedTimer m_sinceLostRecordsCheck;
    std::optional<QString> m_localFailure;
};

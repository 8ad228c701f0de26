#pragma once

#include "model/Models.h"
#include "sync/DelayedCall.h"
#include "sync/SyncState.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <qqmlintegration.h>

class MindMapStore;

// The sync engine's entry points: the user's switch, whether this build may
// sync at all, the debounced request that follows every stored change, and
// the deletions queued when the Trash is emptied. The pass itself is a hook
// that the cloud layer fills in.
class CloudSync : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)
public:
    static constexpr std::chrono::milliseconds debounceDelay{6000};

    static CloudSync &shared();
    static CloudSync *create(class QQmlEngine *, class QJSEngine *);

    // For tests: an engine with its own clock and availability.
    CloudSync(DelayedCallFactory delayedCalls, bool available, QObject *parent = nullptr);

    // The store whose documents this engine syncs; its data folder holds
    // the sync state, which is loaded now. The store calls this itself.
    void setStore(MindMapStore *store);
    // Where the state is kept: "Sync/state.json" in the store's data
    // folder; empty without a store.
    QString stateFilePath() const;
    const SyncState &state() const { return m_state; }
    static QString currentEnvironment();

    bool isEnabled() const { return m_enabled; }
    // Every assignment, also of the present value, writes the user default.
    void setEnabled(bool enabled);
    bool isAvailable() const { return m_available; }

    // Restarts the 6 s wait after which one pass runs, so a burst of changes
    // leads to one pass 6 s after the last of them. Does nothing unless sync
    // is both enabled and available.
    void scheduleSync();

    // Queues the remote deletion of documents about to be deleted for good,
    // forgets their content hashes and saves the state. Works while sync is
    // off, as long as this build may sync at all.
    void recordDeletions(const QList<MindMapDocument> &documents);

    // One pass, when sync is enabled and available.
    void syncNow();

    // What recordDeletions queued: document id text to its audio file names.
    const QMap<QString, QStringList> &pendingDeletions() const { return m_state.deletions; }
    // The content hashes the engine keeps, keyed like pendingDeletions.
    const QHash<QString, QString> &hashes() const { return m_state.hashes; }

signals:
    void isEnabledChanged();
    // A pass began (sync enabled and available).
    void passStarted();

private:
    void saveState();

    DelayedCallFactory m_delayedCalls;
    std::unique_ptr<DelayedCall> m_pending;
    bool m_enabled = false;
    bool m_available = false;
    SyncState m_state;
    MindMapStore *m_store = nullptr;
};

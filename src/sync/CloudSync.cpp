#include "sync/CloudSync.h"

#include "BuildInfo.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudForm.h"

#include <QDir>
#include <QQmlEngine>

namespace {

const QString enabledKey = QStringLiteral("iCloudSyncEnabled");

bool buildHasCloudSupport() {
#ifdef QUILLORY_CLOUD_SUPPORT
    return true;
#else
    return false;
#endif
}

} // namespace

CloudSync &CloudSync::shared() {
    static CloudSync *instance = new CloudSync(timerDelayedCalls(), buildHasCloudSupport());
    return *instance;
}

CloudSync *CloudSync::create(QQmlEngine *, QJSEngine *) {
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

CloudSync::CloudSync(DelayedCallFactory delayedCalls, bool available, QObject *parent)
    : QObject(parent), m_delayedCalls(std::move(delayedCalls)),
      m_enabled(UserDefaults::shared().boolean(enabledKey)), m_available(available),
      m_state(SyncState::fresh(currentEnvironment())) {}

QString CloudSync::currentEnvironment() {
    const QString value = QString::fromUtf8(BuildInfo::cloudEnvironment);
    return value.isEmpty() ? QStringLiteral("Production") : value;
}

void CloudSync::setStore(MindMapStore *store) {
    m_store = store;
    m_state = SyncState::load(stateFilePath(), currentEnvironment());
}

QString CloudSync::stateFilePath() const {
    if (!m_store)
        return QString();
    const QString folder = m_store->baseDir() + QStringLiteral("/Sync");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/state.json");
}

void CloudSync::saveState() {
    const QString path = stateFilePath();
    if (!path.isEmpty())
        m_state.save(path); // a failed write keeps the last state on disk
}

void CloudSync::setEnabled(bool enabled) {
    const bool changed = enabled != m_enabled;
    m_enabled = enabled;
    if (changed)
        emit isEnabledChanged();
    UserDefaults::shared().setValue(enabledKey, enabled);
    if (enabled) {
        syncNow();
    } else if (m_pending) {
        m_pending->cancel();
    }
}

void CloudSync::scheduleSync() {
    if (!m_enabled || !m_available)
        return;
    if (m_pending)
        m_pending->cancel();
    m_pending = m_delayedCalls(debounceDelay, [this] { syncNow(); });
}

void CloudSync::recordDeletions(const QList<MindMapDocument> &documents) {
    if (!m_available)
        return;
    for (const MindMapDocument &document : documents) {
        const QString key = CloudForm::idText(document.id);
        QStringList names;
        for (const Recording &recording : document.recordings)
            names.append(CloudForm::safeFileName(recording.audioFileName));
        m_state.deletions.insert(key, names);
        m_state.hashes.remove(key);
    }
    saveState();
    scheduleSync();
}

void CloudSync::syncNow() {
    if (!m_enabled || !m_available)
        return;
    emit passStarted();
}

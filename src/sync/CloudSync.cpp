#include "sync/CloudSync.h"

#include "model/DocumentCoding.h"
#include "platform/files/FileNames.h"
#include "platform/settings/UserDefaults.h"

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
      m_enabled(UserDefaults::shared().boolean(enabledKey)), m_available(available) {}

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
        const QString key = DocumentCoding::uuidText(document.id);
        QStringList names;
        for (const Recording &recording : document.recordings)
            names.append(FileNames::lastComponent(recording.audioFileName).value_or(QString()));
        m_deletions.insert(key, names);
        m_hashes.remove(key);
    }
    scheduleSync();
}

void CloudSync::syncNow() {
    if (!m_enabled || !m_available)
        return;
    emit passStarted();
}

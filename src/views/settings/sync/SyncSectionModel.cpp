#include "views/settings/sync/SyncSectionModel.h"

#include "platform/locale/RelativeDateText.h"
#include "sync/CloudSync.h"

SyncSectionModel::SyncSectionModel(QObject *parent)
    : SyncSectionModel(
          CloudSync::shared(), [] { return QDateTime::currentDateTimeUtc(); }, parent) {}

SyncSectionModel::SyncSectionModel(CloudSync &sync, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent), m_sync(&sync), m_now(std::move(now)) {
    for (auto signal : {&CloudSync::isEnabledChanged, &CloudSync::isSyncingChanged,
                        &CloudSync::problemChanged, &CloudSync::lastSyncedChanged})
        connect(&sync, signal, this, &SyncSectionModel::changed);
}

QString SyncSectionModel::heading() {
    return QStringLiteral("Cloud Sync");
}

bool SyncSectionModel::available() const {
    return m_sync && m_sync->isAvailable();
}

bool SyncSectionModel::enabled() const {
    return m_sync && m_sync->isEnabled();
}

void SyncSectionModel::setEnabled(bool enabled) {
    if (m_sync)
        m_sync->setEnabled(enabled);
}

bool SyncSectionModel::showsHeaderControls() const {
    return available() && enabled();
}

QString SyncSectionModel::buttonTitle() const {
    return m_sync && m_sync->isSyncing() ? QStringLiteral("Syncing…") : QStringLiteral("Sync Now");
}

bool SyncSectionModel::buttonEnabled() const {
    return m_sync && !m_sync->isSyncing();
}

QString SyncSectionModel::statusText() const {
    if (!m_sync)
        return QString();
    return statusText(m_sync->problem(), m_sync->lastSynced(), m_now());
}

bool SyncSectionModel::statusIsProblem() const {
    return m_sync && m_sync->problem().has_value();
}

QString SyncSectionModel::switchLabel() {
    return QStringLiteral("Keep my mind maps the same on all my %1")
        .arg(QStringLiteral("computers"));
}

QString SyncSectionModel::caption() {
    return QStringLiteral("Your mind maps, notes and recordings sync through your own private "
                          "server. Turn this on on each device.");
}

QString SyncSectionModel::unavailableText() {
    return QStringLiteral("Cloud sync isn't available in this copy of Quillory.");
}

QString SyncSectionModel::statusText(const std::optional<QString> &problem,
                                     const std::optional<QDateTime> &lastSynced,
                                     const QDateTime &now) {
    if (problem)
        return *problem;
    if (!lastSynced)
        return QStringLiteral("Not synced yet.");
    return QStringLiteral("Last synced ") + RelativeDateText::format(*lastSynced, now) +
           QLatin1Char('.');
}

void SyncSectionModel::syncNow() {
    if (m_sync)
        m_sync->startSyncNow();
}

#include "app/LaunchTask.h"

#include "app/standins/UpdaterStandIn.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int periodicSyncInterval = 300 * 1000;

// A pass now, then one every 300 s until the application quits.
void startSyncLoop() {
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(periodicSyncInterval);
    QObject::connect(timer, &QTimer::timeout, timer, [] { CloudSync::shared().syncNow(); });
    timer->start();
    CloudSync::shared().syncNow();
}

} // namespace

LaunchTask::LaunchTask(Services services) : m_services(std::move(services)) {}

LaunchTask &LaunchTask::shared() {
    static LaunchTask task(Services{
        [] { return CloudSync::shared().isEnabled() && CloudSync::shared().isAvailable(); },
        startSyncLoop,
        [] { UpdaterStandIn::shared().start(); },
    });
    return task;
}

void LaunchTask::run() {
    if (!m_syncStarted && m_services.syncReady && m_services.syncReady()) {
        m_syncStarted = true;
        if (m_services.startPeriodicSync)
            m_services.startPeriodicSync();
    }
    if (!m_updaterStarted) {
        m_updaterStarted = true;
        if (m_services.startUpdater)
            m_services.startUpdater();
    }
}

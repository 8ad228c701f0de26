#include "app/LaunchTask.h"

#include "sync/CloudSync.h"
#include "update/Updater.h"

LaunchTask::LaunchTask(Services services) : m_services(std::move(services)) {}

LaunchTask &LaunchTask::shared() {
    static LaunchTask task(Services{
        [] { return CloudSync::shared().isEnabled() && CloudSync::shared().isAvailable(); },
        // The loop runs on by itself until the application quits.
        [] { CloudSync::shared().runPeriodicSync(); },
        [] { Updater::shared().start(); },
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

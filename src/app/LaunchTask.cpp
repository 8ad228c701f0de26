#include "app/LaunchTask.h"

#include "sync/CloudSync.h"
#include "update/Updater.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace {

// Runs work once a window of the application has shown its first frame, so
// that nothing the first frame does not need (the updater's TLS set-up, the
// sync's connection) delays it. Without a window, or when none draws for a
// while (started minimised), the work runs anyway.
void afterFirstFrame(std::function<void()> work) {
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    auto runOnce = [pending] {
        if (auto next = std::exchange(*pending, nullptr))
            next();
    };
    bool waiting = false;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            // Swapped on the render thread; the work runs on this one.
            QObject::connect(quick, &QQuickWindow::frameSwapped, qApp, runOnce,
                             Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            waiting = true;
        }
    }
    QTimer::singleShot(waiting ? 5000 : 0, qApp, runOnce);
}

} // namespace

LaunchTask::LaunchTask(Services services) : m_services(std::move(services)) {}

LaunchTask &LaunchTask::shared() {
    static LaunchTask task(Services{
        [] { return CloudSync::shared().isEnabled() && CloudSync::shared().isAvailable(); },
        // The loop runs on by itself until the application quits.
        [] { afterFirstFrame([] { CloudSync::shared().runPeriodicSync(); }); },
        [] { afterFirstFrame([] { Updater::shared().start(); }); },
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

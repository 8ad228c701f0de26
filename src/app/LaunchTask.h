#pragma once

#include <functional>

// What the main window's root view starts when it comes into view: the
// periodic cloud sync (only when sync is on and available at that moment)
// and the updater. Each is started at most once per process: the root view
// may be built again (a second window, a reload), and a second sync loop
// would double every pass.
class LaunchTask {
public:
    struct Services {
        // Sync is switched on and this build may sync.
        std::function<bool()> syncReady;
        // Starts the loop of a pass every 300 s; it runs until the process ends.
        std::function<void()> startPeriodicSync;
        std::function<void()> startUpdater;
    };

    explicit LaunchTask(Services services);

    // The process's launch task, with the real sync engine and updater.
    static LaunchTask &shared();

    // One run of the task; returns at once, waiting for neither.
    void run();

    bool periodicSyncStarted() const { return m_syncStarted; }
    bool updaterStarted() const { return m_updaterStarted; }

private:
    Services m_services;
    bool m_syncStarted = false;
    bool m_updaterStarted = false;
};

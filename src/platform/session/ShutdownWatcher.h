#pragma once

#include "platform/session/DesktopBuses.h"

#include <QObject>

#include <memory>

// Follows logind's PrepareForShutdown on the system bus, and while asked to
// holds a "delay" shutdown inhibitor, so that logind waits (up to its
// InhibitDelayMaxSec) for the program to end after announcing a shutdown.
// Every call is asynchronous; a missing logind is passed over. Main thread
// only.
class ShutdownWatcher : public QObject {
    Q_OBJECT
public:
    explicit ShutdownWatcher(DesktopBuses buses, QObject *parent = nullptr);
    ~ShutdownWatcher() override;

    // Takes (true) or releases (false) the delay inhibitor. A grant that
    // arrives after the release is closed at once.
    void setDelaying(bool delaying);
    bool isDelaying() const;

    struct Inhibitor;

signals:
    // The system is about to shut down or reboot.
    void shutdownStarting();

private slots:
    void onPrepareForShutdown(bool starting);

private:
    DesktopBuses m_buses;
    std::shared_ptr<Inhibitor> m_inhibitor;
};

#pragma once

#include "platform/session/SystemEvents.h"

#include <QDBusObjectPath>
#include <QVariantMap>

#include <memory>

class PulseDeviceWatcher;

// The desktop's events: D-Bus signals of logind and the screen saver, and
// the sound server's device changes. Every D-Bus call is asynchronous, so a
// hung bus never blocks the main thread.
class LiveSystemEvents : public SystemEvents {
    Q_OBJECT
public:
    explicit LiveSystemEvents(DesktopBuses buses, QObject *parent = nullptr);
    ~LiveSystemEvents() override;

    void start() override;
    void stop() override;

private slots:
    void onPrepareForSleep(bool starting);
    void onScreenSaverActive(bool active);
    void onSessionLock();
    void onSessionProperties(const QString &interface, const QVariantMap &changed,
                             const QStringList &invalidated);

private:
    void findSession();
    void watchSession(const QString &path);
    void askSessionActive();

    DesktopBuses m_buses;
    bool m_running = false;
    QString m_sessionPath;
    std::unique_ptr<PulseDeviceWatcher> m_devices;
    // Makes late answers of calls sent before stop() fall on nothing.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

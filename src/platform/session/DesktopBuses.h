#pragma once

#include <QDBusConnection>

// The two buses the desktop's services live on: logind on the system bus,
// the screen saver on the session bus. Tests put both on a private bus.
struct DesktopBuses {
    QDBusConnection system;
    QDBusConnection session;

    static DesktopBuses standard() {
        return {QDBusConnection::systemBus(), QDBusConnection::sessionBus()};
    }
};

/*
 * Decides which Qt platform theme should supply the file dialog and tells later whether one does.
 * The state shared by the functions is the environment variable QT_QPA_PLATFORMTHEME:
 * choosePlatformTheme fills it when it is empty, Qt reads it as the application object is made,
 * and isAvailable reads it again. The portal is chosen only when its plugin is on disk and its
 * service is known to the session bus.
 */
#include "platform/windowing/DesktopFileDialog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");

// The platform themes that bring a file dialog, with their plugin files.
struct ThemePlugin {
    const char *name;
    const char *file;
};
constexpr ThemePlugin dialogThemes[] = {
    {"xdgdesktopportal", "libqxdgdesktopportal.so"},
    {"flatpak", "libqxdgdesktopportal.so"},
    {"snap", "libqxdgdesktopportal.so"},
    {"gtk3", "libqgtk3.so"},
};

bool pluginInstalled(const char *file) {
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    return QFileInfo::exists(
        plugins.filePath(QStringLiteral("platformthemes/") + QLatin1String(file)));
}

// Whether the portal owns its name or can be started on the bus. A short
// timeout: a hung bus would otherwise hold the start for 25 s.
bool portalOnBus() {
    // Without an address there is no bus to ask, and libdbus might try to start one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    // A connection under a name of its own can be closed again below without touching the shared
    // session bus connection.
    const QString name = QStringLiteral("quillory-portal-check");
    bool found = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            // The first question finds a portal that is running, the second one the bus could
            // start on demand. With 500 ms for each, the two calls block for a second at most.
            for (const char *method : {"NameHasOwner", "ListActivatableNames"}) {
                QDBusMessage ask = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
                if (QLatin1String(method) == QLatin1String("NameHasOwner"))
                    ask << portalService;
                const QDBusMessage reply = bus.call(ask, QDBus::Block, 500);
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    continue;
                const QVariant answer = reply.arguments().constFirst();
                // NameHasOwner answers with a bool, ListActivatableNames with a list of names; the
                // type of the answer tells them apart.
                found = answer.typeId() == QMetaType::Bool
                            ? answer.toBool()
                            : answer.toStringList().contains(portalService);
                if (found)
                    break;
            }
        }
    }
    // Done after the inner block, where the local connection object has gone out of scope, so that
    // no handle here keeps the connection open.
    QDBusConnection::disconnectFromBus(name);
    return found;
}

} // namespace

namespace DesktopFileDialog {

QString chosenPlatformTheme() {
    const QString named = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    if (!named.isEmpty())
        return named;
    // The file check comes first as it is cheap: without the plugin the bus is never asked.
    if (pluginInstalled("libqxdgdesktopportal.so") && portalOnBus())
        return QStringLiteral("xdgdesktopportal");
    return QString();
}

void choosePlatformTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    const QString theme = chosenPlatformTheme();
    if (!theme.isEmpty())
        qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
}

// A theme outside the table counts as having no dialog, and so does a listed one whose plugin file
// is missing.
bool isAvailable() {
    const QString theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    for (const ThemePlugin &plugin : dialogThemes)
        if (theme == QLatin1String(plugin.name))
            return pluginInstalled(plugin.file);
    return false;
}

} // namespace DesktopFileDialog

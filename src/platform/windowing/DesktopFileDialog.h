#pragma once

#include <QString>

// The desktop's own file dialog, where this session has one: the file
// chooser of xdg-desktop-portal when a portal answers on the session bus,
// else the GTK dialog. Qt shows either through a platform theme plugin,
// which it chooses only from QT_QPA_PLATFORMTHEME when the desktop is not
// one it knows; without one, the view shows a dialog of its own.
namespace DesktopFileDialog {

// The platform theme to ask for: "xdgdesktopportal" when the portal's
// service is on the session bus and its plugin is installed, else "gtk3"
// when that plugin is installed and the application shows on a display GTK
// can open, else nothing. A theme the user names in QT_QPA_PLATFORMTHEME
// wins.
QString chosenPlatformTheme();

// Sets QT_QPA_PLATFORMTHEME to the chosen theme; call before the
// application object exists.
void choosePlatformTheme();

// Whether the platform theme in use offers a native file dialog (the one
// Qt Quick's FileDialog then shows, with several files at once).
bool isAvailable();

} // namespace DesktopFileDialog

#pragma once

#include <QString>

// The desktop's own file dialog where Qt shows it: the file chooser of
// xdg-desktop-portal when a portal answers on the session bus, or the dialog
// of a platform theme the user names. Qt shows either through a platform
// theme plugin, which it chooses only from QT_QPA_PLATFORMTHEME when the
// desktop is not one it knows. Without a portal the view shows GTK's dialog
// (GtkFileChooser) or one of its own: GTK as the platform theme would slow
// every launch.
namespace DesktopFileDialog {

// The platform theme to ask for: "xdgdesktopportal" when the portal's
// service is on the session bus and its plugin is installed, else nothing.
// A theme the user names in QT_QPA_PLATFORMTHEME wins.
QString chosenPlatformTheme();

// Sets QT_QPA_PLATFORMTHEME to the chosen theme; call before the
// application object exists.
void choosePlatformTheme();

// Whether the platform theme in use offers a native file dialog (the one
// Qt Quick's FileDialog then shows, with several files at once).
bool isAvailable();

} // namespace DesktopFileDialog

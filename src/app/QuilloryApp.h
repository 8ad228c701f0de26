#pragma once

// The application's start-up, in its fixed order: the one-time settings
// migration (before anything reads the appearance settings), the bundled
// font files (before any view looks up a face), then the shared store,
// which loads the unfinished recordings and the documents, with the shared
// sync engine listening to it.
#include <QStringList>

class QWindow;

namespace QuilloryApp {

// Both parts, one after the other.
void startUp();
// The settings migration, the fonts and the way views draw.
void prepareViews();
// The shared store and the sync engine on it. Other threads read the
// documents from the start of the process, and the store waits for the last
// of them: what the main thread does before (compiling the window's QML)
// shortens that wait.
void openStore();

// The QML modules with plugins that the main window imports, through our
// files and through Qt's Basic style, as start-up opens them ahead of the
// engine (QmlPluginPreload).
QStringList firstWindowQmlModules();

// What a later launch on the same data folder asks of the running copy's
// window: back from the taskbar, above the other windows, with the focus.
void bringToFront(QWindow *window);

} // namespace QuilloryApp

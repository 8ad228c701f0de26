#pragma once

// The application's start-up, in its fixed order: the one-time settings
// migration (before anything reads the appearance settings), the bundled
// font files (before any view looks up a face), then the shared store,
// which loads the unfinished recordings and the documents, with the shared
// sync engine listening to it.
class QWindow;

namespace QuilloryApp {

void startUp();

// What a later launch on the same data folder asks of the running copy's
// window: back from the taskbar, above the other windows, with the focus.
void bringToFront(QWindow *window);

} // namespace QuilloryApp

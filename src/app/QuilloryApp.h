#pragma once

// The application's start-up, in its fixed order: the one-time settings
// migration (before anything reads the appearance settings), the bundled
// font files (before any view looks up a face), then the shared store,
// which loads the unfinished recordings and the documents.
namespace QuilloryApp {

void startUp();

} // namespace QuilloryApp

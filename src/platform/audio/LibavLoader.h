#pragma once

#include <QString>

// FFmpeg's libraries are opened on first use rather than linked. Linked,
// they and the hundred or so codec libraries under them were loaded and
// relocated at every launch, some 35 ms and 15 MiB before the first window,
// though only recording, import, speech analysis and joining use them.
namespace Libav {

// Opens the libraries on the first call, from any thread, and tells
// whether they and every function were found; when not, *error names what
// is missing. A failure is final for the process.
bool load(QString *error = nullptr);

// Whether load() has succeeded. Until it has, nothing of FFmpeg's was made,
// so there is nothing to free.
bool isLoaded();

// Opens the libraries on a pool thread, so that the first recording or
// import finds them open.
void loadInBackground();

} // namespace Libav

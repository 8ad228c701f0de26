#include "platform/audio/LibavLoader.h"

#include "platform/audio/Libav.h"

#include <QThreadPool>

namespace Libav {

bool load(QString *error) {
    if (!LibraryFunctions<Functions>::shared().load(error))
        return false;
    // FFmpeg reports on stderr by default; the audio classes report their
    // failures themselves.
    api().av_log_set_level(AV_LOG_QUIET);
    return true;
}

bool isLoaded() {
    return LibraryFunctions<Functions>::shared().isLoaded();
}

void loadInBackground() {
    QThreadPool::globalInstance()->start([] { load(); });
}

} // namespace Libav

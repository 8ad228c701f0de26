#include "platform/audio/LibavLoader.h"

#include "platform/audio/Libav.h"
#include "platform/libraries/LibraryFunctions.h"

#include <QThreadPool>

namespace {

using Opened = LibraryFunctions<Libav::Functions>;

void resolve(Libav::Functions &functions, const Opened::Find &find) {
    QUILLORY_LIBAV_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
}

Opened &libraries() {
    static Opened opened({{"avformat", LIBAVFORMAT_VERSION_MAJOR},
                          {"avcodec", LIBAVCODEC_VERSION_MAJOR},
                          {"avutil", LIBAVUTIL_VERSION_MAJOR},
                          {"swresample", LIBSWRESAMPLE_VERSION_MAJOR}},
                         resolve);
    return opened;
}

} // namespace

namespace Libav {

bool load(QString *error) {
    if (!libraries().load(error))
        return false;
    // FFmpeg reports on stderr by default; the audio classes report their
    // failures themselves.
    api().av_log_set_level(AV_LOG_QUIET);
    return true;
}

bool isLoaded() {
    return libraries().isLoaded();
}

const Functions &api() {
    return libraries().api();
}

void loadInBackground() {
    QThreadPool::globalInstance()->start([] { load(); });
}

} // namespace Libav

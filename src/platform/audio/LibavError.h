#pragma once

#include <QString>

extern "C" {
#include <libavutil/error.h>
}

// The media library's text for one of its error codes.
inline QString libavErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

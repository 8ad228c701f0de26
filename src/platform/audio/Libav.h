/*
 * Lists the needed FFmpeg functions once and turns that list into a table of function pointers
 * plus the code that fills it. FFmpeg's headers supply the types, constants and signatures at
 * compile time, while the functions themselves are looked up at run time. load() fills the shared
 * table, api() hands it out, and errorText() is the one helper here that also works before
 * loading. Code that uses the table writes api().name(...) where it would otherwise call the
 * FFmpeg function directly.
 */
#pragma once

#include "platform/audio/LibavLoader.h"
#include "platform/libraries/LibraryFunctions.h"

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

// The FFmpeg functions the audio classes call, found in the libraries that
// LibavLoader.h opens. The audio classes reach FFmpeg only through api(),
// after load() succeeded.
namespace Libav {

// The list is expanded twice in Functions, once to declare the pointers and once to resolve them,
// so the two cannot drift apart. To use another FFmpeg function, add its name here; without an
// entry, api() has no member of that name and the call does not compile. Since load() succeeds
// only when every function was found, a name that the installed libraries lack makes all of FFmpeg
// unavailable, not just the feature that needs it.
#define QUILLORY_LIBAV_FUNCTIONS(X)                                                                \
    X(av_channel_layout_copy)                                                                      \
    X(av_channel_layout_default)                                                                   \
    X(av_channel_layout_uninit)                                                                    \
    X(av_find_best_stream)                                                                         \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_frame_get_buffer)                                                                         \
    X(av_frame_make_writable)                                                                      \
    X(av_frame_unref)                                                                              \
    X(av_interleaved_write_frame)                                                                  \
    X(av_log_set_level)                                                                            \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_rescale_ts)                                                                        \
    X(av_packet_unref)                                                                             \
    X(av_read_frame)                                                                               \
    X(av_strdup)                                                                                   \
    X(av_strerror)                                                                                 \
    X(av_write_trailer)                                                                            \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_find_encoder_by_name)                                                                \
    X(avcodec_free_context)                                                                        \
    X(avcodec_open2)                                                                               \
    X(avcodec_parameters_from_context)                                                             \
    X(avcodec_parameters_to_context)                                                               \
    X(avcodec_receive_frame)                                                                       \
    X(avcodec_receive_packet)                                                                      \
    X(avcodec_send_frame)                                                                          \
    X(avcodec_send_packet)                                                                         \
    X(avformat_alloc_output_context2)                                                              \
    X(avformat_close_input)                                                                        \
    X(avformat_find_stream_info)                                                                   \
    X(avformat_free_context)                                                                       \
    X(avformat_new_stream)                                                                         \
    X(avformat_open_input)                                                                         \
    X(avformat_write_header)                                                                       \
    X(avio_closep)                                                                                 \
    X(avio_open)                                                                                   \
    X(swr_alloc_set_opts2)                                                                         \
    X(swr_convert)                                                                                 \
    X(swr_free)                                                                                    \
    X(swr_get_out_samples)                                                                         \
    X(swr_init)                                                                                    \
    X(swr_set_matrix)

// The functions the audio classes call, each with FFmpeg's own signature.
struct Functions {
    // The major versions come from the headers used for the build. They matter because the audio
    // code reads and writes fields of FFmpeg's structs directly, such as the codec context's
    // sample_rate, and the layout of those structs may change between major versions. A library of
    // another major version could therefore put a field at a different offset, even if all the
    // function names were found.
    static constexpr LibraryName libraries[] = {{"avformat", LIBAVFORMAT_VERSION_MAJOR},
                                                {"avcodec", LIBAVCODEC_VERSION_MAJOR},
                                                {"avutil", LIBAVUTIL_VERSION_MAJOR},
                                                {"swresample", LIBSWRESAMPLE_VERSION_MAJOR}};
    // Each entry becomes a member with the same name as the FFmpeg function, which is why calls
    // read like api().av_frame_alloc().
    QUILLORY_LIBAV_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) { QUILLORY_LIBAV_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION); }
};

// The functions; only once load() has succeeded.
inline const Functions &api() {
    // This is the same shared instance that load() fills and isLoaded() asks about, so code that
    // has seen load() succeed can call through it without keeping a table of its own.
    return LibraryFunctions<Functions>::shared().api();
}

// FFmpeg's text for one of its error codes.
inline QString errorText(int code) {
    // Without the libraries there is no av_strerror to call, so the bare number is given: code -12
    // becomes "error -12".
    if (!isLoaded())
        return QStringLiteral("error %1").arg(code);
    // FFmpeg's constant gives the buffer size its messages are meant to fit. For a code it does
    // not know, av_strerror still writes a generic text, so its return value is not needed.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    api().av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace Libav

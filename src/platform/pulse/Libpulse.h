/*
 * Declares the libpulse functions the program uses as one list and expands that list twice, once
 * into the members of Functions and once into the code that looks them up. A caller runs load()
 * first and goes on to api() only if it returned true, as the PulseContext constructor does. The
 * pulse headers supply types, constants and signatures; a direct call to a pa_ function, not made
 * through api(), would need the library at link time again.
 */
#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

// libpulse, opened by the first connection to the sound server rather than
// linked: linked, it and the sound file and codec libraries under it were
// loaded and relocated at every launch, which records nothing. The sound
// server is reached only through api(), after load() succeeded.
namespace Libpulse {

// The single list of what is looked up in the library. To call another libpulse function, add its
// name here, and both the member and its lookup follow from it. Since load() succeeds only when
// every name is found, one that an installed libpulse lacks makes the whole library count as
// unavailable, not just that call. Inline helpers from the headers, such as PA_CONTEXT_IS_GOOD,
// are compiled into the caller and need no entry.
#define QUILLORY_LIBPULSE_FUNCTIONS(X)                                                             \
    X(pa_channel_map_compatible)                                                                   \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_errno)                                                                            \
    X(pa_context_get_server_info)                                                                  \
    X(pa_context_get_sink_info_by_index)                                                           \
    X(pa_context_get_sink_info_by_name)                                                            \
    X(pa_context_get_source_info_by_name)                                                          \
    X(pa_context_get_state)                                                                        \
    X(pa_context_new)                                                                              \
    X(pa_context_set_state_callback)                                                               \
    X(pa_context_set_subscribe_callback)                                                           \
    X(pa_context_subscribe)                                                                        \
    X(pa_context_unref)                                                                            \
    X(pa_operation_get_state)                                                                      \
    X(pa_operation_unref)                                                                          \
    X(pa_proplist_gets)                                                                            \
    X(pa_proplist_iterate)                                                                         \
    X(pa_sample_spec_valid)                                                                        \
    X(pa_stream_connect_record)                                                                    \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_drop)                                                                              \
    X(pa_stream_get_sample_spec)                                                                   \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_new)                                                                               \
    X(pa_stream_peek)                                                                              \
    X(pa_stream_set_read_callback)                                                                 \
    X(pa_stream_set_state_callback)                                                                \
    X(pa_stream_unref)                                                                             \
    X(pa_strerror)                                                                                 \
    X(pa_threaded_mainloop_free)                                                                   \
    X(pa_threaded_mainloop_get_api)                                                                \
    X(pa_threaded_mainloop_lock)                                                                   \
    X(pa_threaded_mainloop_new)                                                                    \
    X(pa_threaded_mainloop_signal)                                                                 \
    X(pa_threaded_mainloop_start)                                                                  \
    X(pa_threaded_mainloop_stop)                                                                   \
    X(pa_threaded_mainloop_unlock)                                                                 \
    X(pa_threaded_mainloop_wait)                                                                   \
    X(pa_usec_to_bytes)

// The functions the sound server's clients call, each with the library's
// own signature.
struct Functions {
    static constexpr LibraryName libraries[] = {{"pulse", 0}};
    // Each name in the list becomes a member called exactly like the library's function, so a call
    // reads api().pa_context_connect(...) and takes the same arguments as the plain C call.
    QUILLORY_LIBPULSE_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) {
        // Expands the same list as the members above, so a member cannot be declared and then left
        // out of the lookup.
        QUILLORY_LIBPULSE_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
    }
};

// Opens the library on the first call, from any thread, and tells whether
// it and every function were found; when not, *error names what is missing.
inline bool load(QString *error = nullptr) {
    // Goes through the same shared() object as api(), so a load() that succeeded in one place
    // serves callers elsewhere. PulseContext relies on this: its constructor loads, and its other
    // methods use api() without asking again.
    return LibraryFunctions<Functions>::shared().load(error);
}

// The functions; only once load() has succeeded.
inline const Functions &api() {
    // Does not load anything itself and has no way to report a failure, so the check belongs to
    // the caller, before the first use.
    return LibraryFunctions<Functions>::shared().api();
}

} // namespace Libpulse

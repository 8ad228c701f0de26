#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

// libsecret's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <libsecret/secret.h>

// libsecret, opened by the first keyring call rather than linked: linked, it
// and GIO under it were loaded and relocated at every launch. The secret
// store reaches the keyring only through api(), after load() succeeded.
namespace Libsecret {

#define QUILLORY_LIBSECRET_FUNCTIONS(X)                                                            \
    X(g_error_free)                                                                                \
    X(g_list_free_full)                                                                            \
    X(g_object_unref)                                                                              \
    X(secret_password_clear_sync)                                                                  \
    X(secret_password_lookup_binary_sync)                                                          \
    X(secret_password_search_sync)                                                                 \
    X(secret_password_store_binary_sync)                                                           \
    X(secret_value_get)                                                                            \
    X(secret_value_new)                                                                            \
    X(secret_value_unref)

// The functions the secret store calls, each with the library's own
// signature (GLib's come through libsecret, which needs them).
struct Functions {
    static constexpr LibraryName libraries[] = {{"secret-1", 0}};
    QUILLORY_LIBSECRET_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) {
        QUILLORY_LIBSECRET_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
    }
};

// Opens the library on the first call, from any thread, and tells whether
// it and every function were found; when not, *error names what is missing.
inline bool load(QString *error = nullptr) {
    return LibraryFunctions<Functions>::shared().load(error);
}

// The functions; only once load() has succeeded.
inline const Functions &api() {
    return LibraryFunctions<Functions>::shared().api();
}

} // namespace Libsecret

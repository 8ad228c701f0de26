#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

#include <sodium.h>

// libsodium, opened by the first signature check rather than linked: a
// launch checks no signature. The check reaches libsodium only through
// api(), after load() succeeded.
namespace Libsodium {

#define QUILLORY_LIBSODIUM_FUNCTIONS(X)                                                            \
    X(crypto_sign_verify_detached)                                                                 \
    X(sodium_init)

// The functions the signature check calls, each with the library's own
// signature.
struct Functions {
    static constexpr LibraryName libraries[] = {{"sodium", 23}};
    QUILLORY_LIBSODIUM_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) {
        QUILLORY_LIBSODIUM_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
    }
};

// Opens the library on the first call, from any thread, and tells whether
// it and every function were found.
inline bool load() {
    return LibraryFunctions<Functions>::shared().load();
}

// The functions; only once load() has succeeded.
inline const Functions &api() {
    return LibraryFunctions<Functions>::shared().api();
}

} // namespace Libsodium

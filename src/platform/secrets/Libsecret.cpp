/*
 * Keeps one function-local static loader for libsecret, shared by load() and api(), so the
 * functions found by a successful load() are the ones api() hands out.
 */
#include "platform/secrets/Libsecret.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

using Opened = LibraryFunctions<Libsecret::Functions>;

void resolve(Libsecret::Functions &functions, const Opened::Find &find) {
    QUILLORY_LIBSECRET_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
}

Opened &library() {
    static Opened opened({{"secret-1", 0}}, resolve);
    return opened;
}

} // namespace

namespace Libsecret {

bool load(QString *error) {
    return library().load(error);
}

const Functions &api() {
    return library().api();
}

} // namespace Libsecret

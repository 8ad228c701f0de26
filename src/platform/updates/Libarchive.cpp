#include "platform/updates/Libarchive.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

using Opened = LibraryFunctions<Libarchive::Functions>;

void resolve(Libarchive::Functions &functions, const Opened::Find &find) {
    QUILLORY_LIBARCHIVE_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
}

Opened &library() {
    // libarchive's soname has kept its major version, 13, since libarchive 3.0.
    static Opened opened({{"archive", 13}}, resolve);
    return opened;
}

} // namespace

namespace Libarchive {

bool load(QString *error) {
    return library().load(error);
}

const Functions &api() {
    return library().api();
}

} // namespace Libarchive

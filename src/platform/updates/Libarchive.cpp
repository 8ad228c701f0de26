#include "platform/updates/Libarchive.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

void resolve(Libarchive::Functions &functions,
             const LibraryFunctions<Libarchive::Functions>::Find &find){
#define QUILLORY_LIBARCHIVE_RESOLVE(name) QUILLORY_RESOLVE_FUNCTION(functions, find, name)
    QUILLORY_LIBARCHIVE_FUNCTIONS(QUILLORY_LIBARCHIVE_RESOLVE)
#undef QUILLORY_LIBARCHIVE_RESOLVE
}

LibraryFunctions<Libarchive::Functions> &library() {
    // libarchive's soname has kept its major version, 13, since libarchive 3.0.
    static LibraryFunctions<Libarchive::Functions> opened({{"archive", 13}}, resolve);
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

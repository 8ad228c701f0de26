#include "platform/clouddb/Libpq.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

void resolve(Libpq::Functions &functions, const LibraryFunctions<Libpq::Functions>::Find &find){
#define QUILLORY_LIBPQ_RESOLVE(name) QUILLORY_RESOLVE_FUNCTION(functions, find, name)
    QUILLORY_LIBPQ_FUNCTIONS(QUILLORY_LIBPQ_RESOLVE)
#undef QUILLORY_LIBPQ_RESOLVE
}

LibraryFunctions<Libpq::Functions> &library() {
    // libpq's soname has kept its major version, 5, since PostgreSQL 8.
    static LibraryFunctions<Libpq::Functions> opened({{"pq", 5}}, resolve);
    return opened;
}

} // namespace

namespace Libpq {

bool load(QString *error) {
    return library().load(error);
}

const Functions &api() {
    return library().api();
}

} // namespace Libpq

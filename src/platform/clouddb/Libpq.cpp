#include "platform/clouddb/Libpq.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

using Opened = LibraryFunctions<Libpq::Functions>;

void resolve(Libpq::Functions &functions, const Opened::Find &find) {
    QUILLORY_LIBPQ_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
}

Opened &library() {
    // libpq's soname has kept its major version, 5, since PostgreSQL 8.
    static Opened opened({{"pq", 5}}, resolve);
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

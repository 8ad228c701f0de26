/*
 * Keeps one function table for the whole process, built on first use. load() and api() both go
 * through library(), so what the first opens is what the second hands out.
 */
#include "platform/speech/Pocketsphinx.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

using Opened = LibraryFunctions<Pocketsphinx::Functions>;

void resolve(Pocketsphinx::Functions &functions, const Opened::Find &find) {
    QUILLORY_POCKETSPHINX_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
}

Opened &library() {
    // The sonames Debian's pocketsphinx 0.8 packages install.
    static Opened opened({{"pocketsphinx", 3}, {"sphinxbase", 3}}, resolve);
    return opened;
}

} // namespace

namespace Pocketsphinx {

bool load(QString *error) {
    return library().load(error);
}

const Functions &api() {
    return library().api();
}

} // namespace Pocketsphinx

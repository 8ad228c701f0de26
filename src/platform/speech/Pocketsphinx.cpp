#include "platform/speech/Pocketsphinx.h"

#include "platform/libraries/LibraryFunctions.h"

namespace {

void resolve(Pocketsphinx::Functions &functions,
             const LibraryFunctions<Pocketsphinx::Functions>::Find &find){
#define QUILLORY_POCKETSPHINX_RESOLVE(name) QUILLORY_RESOLVE_FUNCTION(functions, find, name)
    QUILLORY_POCKETSPHINX_FUNCTIONS(QUILLORY_POCKETSPHINX_RESOLVE)
#undef QUILLORY_POCKETSPHINX_RESOLVE
}

LibraryFunctions<Pocketsphinx::Functions> &library() {
    // The sonames Debian's pocketsphinx 0.8 packages install.
    static LibraryFunctions<Pocketsphinx::Functions> opened(
        {{"pocketsphinx", 3}, {"sphinxbase", 3}}, resolve);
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

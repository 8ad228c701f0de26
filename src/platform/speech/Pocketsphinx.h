#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

// pocketsphinx and sphinxbase, opened when the first analysis starts rather
// than linked: linked, they and the numeric libraries under them (BLAS,
// LAPACK, gfortran) were loaded and relocated at every launch. The analyzer
// reaches the recognizer only through api(), after load() succeeded.
namespace Pocketsphinx {

#define QUILLORY_POCKETSPHINX_FUNCTIONS(X)                                                         \
    X(cmd_ln_free_r)                                                                               \
    X(cmd_ln_init)                                                                                 \
    X(err_set_logfp)                                                                               \
    X(ps_args)                                                                                     \
    X(ps_end_utt)                                                                                  \
    X(ps_free)                                                                                     \
    X(ps_get_hyp)                                                                                  \
    X(ps_get_in_speech)                                                                            \
    X(ps_init)                                                                                     \
    X(ps_process_raw)                                                                              \
    X(ps_start_utt)

// The functions the analyzer calls, each with the library's own signature.
struct Functions {
    // The sonames Debian's pocketsphinx 0.8 packages install.
    static constexpr LibraryName libraries[] = {{"pocketsphinx", 3}, {"sphinxbase", 3}};
    QUILLORY_POCKETSPHINX_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) {
        QUILLORY_POCKETSPHINX_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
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

} // namespace Pocketsphinx

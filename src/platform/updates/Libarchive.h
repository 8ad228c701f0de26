#pragma once

#include "platform/libraries/LibraryFunctions.h"

#include <QString>

#include <archive.h>
#include <archive_entry.h>

// libarchive, opened when an update is unpacked rather than linked: linked,
// it and the compression and XML libraries under it were loaded and
// relocated at every launch. The extractor reaches libarchive only through
// api(), after load() succeeded.
namespace Libarchive {

#define QUILLORY_LIBARCHIVE_FUNCTIONS(X)                                                           \
    X(archive_entry_filetype)                                                                      \
    X(archive_entry_hardlink)                                                                      \
    X(archive_entry_pathname)                                                                      \
    X(archive_entry_perm)                                                                          \
    X(archive_entry_set_pathname)                                                                  \
    X(archive_entry_set_perm)                                                                      \
    X(archive_entry_size)                                                                          \
    X(archive_entry_symlink)                                                                       \
    X(archive_error_string)                                                                        \
    X(archive_read_data_block)                                                                     \
    X(archive_read_free)                                                                           \
    X(archive_read_new)                                                                            \
    X(archive_read_next_header)                                                                    \
    X(archive_read_open_filename)                                                                  \
    X(archive_read_support_filter_all)                                                             \
    X(archive_read_support_format_gnutar)                                                          \
    X(archive_read_support_format_tar)                                                             \
    X(archive_write_close)                                                                         \
    X(archive_write_data_block)                                                                    \
    X(archive_write_disk_new)                                                                      \
    X(archive_write_disk_set_options)                                                              \
    X(archive_write_finish_entry)                                                                  \
    X(archive_write_free)                                                                          \
    X(archive_write_header)

// The functions the extractor calls, each with the library's own signature.
struct Functions {
    // libarchive's soname has kept its major version, 13, since libarchive 3.0.
    static constexpr LibraryName libraries[] = {{"archive", 13}};
    QUILLORY_LIBARCHIVE_FUNCTIONS(QUILLORY_FUNCTION_POINTER)
    void resolve(const LibraryFind &find) {
        QUILLORY_LIBARCHIVE_FUNCTIONS(QUILLORY_RESOLVE_FUNCTION);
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

} // namespace Libarchive

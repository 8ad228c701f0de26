#pragma once

#include <QString>

// Copies of files that the user hands to the application (imports). The
// kernel copies the bytes where it can (copy_file_range), which is several
// times faster for long recordings than copying through a small buffer.
namespace FileCopy {

// Copies the regular file source to target, which must not exist yet.
// False on any failure, leaving no target behind, with the system's error
// number in *error; source is only read.
bool copyToNew(const QString &source, const QString &target, int *error = nullptr);

} // namespace FileCopy

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data folder's files are opened only when they are regular files: a
// named pipe would block whoever opens it, a device could be anything, and a
// symbolic link could lead out of the folder. Each check looks at the entry
// itself (a link is never followed) and, for a read, at what was opened.
namespace RegularFile {

// True when path names a regular file, not a link to one.
bool exists(const QString &path);

// The size of the regular file at path; 0 for anything else or when it
// cannot be read.
qint64 size(const QString &path);

// The whole content of the regular file at path; nothing for anything else
// or when it cannot be read. The open never blocks.
std::optional<QByteArray> read(const QString &path);

// Removes the entry at path (a link itself, never what it points to). True
// when nothing is there any more, a missing entry included; otherwise false
// with the system's reason in *reason.
bool remove(const QString &path, QString *reason = nullptr);

// Moves the regular file at path to the user's Trash. False, leaving it
// where it is, for anything that is not a regular file or when the move
// fails.
bool moveToTrash(const QString &path);

// Gives the regular file at existing a second name, newPath (a hard link:
// the same file, no copy). False for anything else, or when the file system
// cannot.
bool link(const QString &existing, const QString &newPath);

// Copies the regular file at source to target, which must not exist yet
// (created 0600). False for anything that is not a regular file or on any
// failure, with the system's reason in *reason and no target left behind.
// The open never blocks.
bool copyToNew(const QString &source, const QString &target, QString *reason = nullptr);

// How many names the regular file at path has; 0 for anything else.
int linkCount(const QString &path);

// The system's text for an error number ("No space left on device").
QString reasonText(int error);

} // namespace RegularFile

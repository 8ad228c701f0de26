#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data folder's files are opened only when they are regular files: a
// named pipe would block whoever opens it, a device could be anything, and a
// symbolic link could lead out of the folder. Each file is reached through
// its folder (ParentFolder): a link in place of the folder, or of the file,
// is never followed, and what was opened is checked again.
namespace RegularFile {

// True when path names a regular file, not a link to one.
bool exists(const QString &path);

// True when a link stands in place of the file at path or of its folder:
// what it points to is no file of ours.
bool isLinked(const QString &path);

// The size of the regular file at path; 0 for anything else or when it
// cannot be read.
qint64 size(const QString &path);

// The whole content of the regular file at path; nothing for anything else
// or when it cannot be read. The open never blocks.
std::optional<QByteArray> read(const QString &path);

// The same, of the entry name in the folder open as folderFd.
std::optional<QByteArray> readAt(int folderFd, const QByteArray &name);

// An open descriptor of the regular file at path, for reading; -1 for
// anything else, with the system's error number in *error. The caller
// closes it.
int openForReading(const QString &path, int *error = nullptr);

// An open descriptor of the regular file at path for writing, made (0600)
// when missing and emptied when there; -1, with the error number in *error,
// when anything else stands there. The caller closes it.
int openForWriting(const QString &path, int *error = nullptr);

// Removes the entry at path (a link itself, never what it points to). True
// when nothing is there any more, a missing entry included; otherwise false
// with the system's reason in *reason.
bool remove(const QString &path, QString *reason = nullptr);

// Renames the entry at from to to (replacing what is there), each in its
// folder. False with the system's reason in *reason.
bool rename(const QString &from, const QString &to, QString *reason = nullptr);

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

// Makes the regular file target (0600), which must not exist yet; -1 with
// the error number in *error. The caller closes it.
int createNew(const QString &target, int *error = nullptr);

// Takes every permission but its owner's from the regular file at path.
bool makePrivate(const QString &path);

// How many names the regular file at path has; 0 for anything else.
int linkCount(const QString &path);

// The system's text for an error number ("No space left on device"); for a
// link that was not followed, what happened in the user's words.
QString reasonText(int error);

} // namespace RegularFile

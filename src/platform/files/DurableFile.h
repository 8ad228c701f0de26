#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that a crash or power cut leaves either the old
// content or the new one, never a mix: a temporary file in the same folder is
// written, flushed to disk, renamed over the target, and the folder entry is
// flushed too. On any failure the old file stays and the temporary is gone.
namespace DurableFile {

// Returns true when the new content is durably in place; otherwise false with
// a description in *error and the system's error number in *errorNumber
// (each when given).
bool write(const QString &path, const QByteArray &data, QString *error = nullptr,
           int *errorNumber = nullptr);

// Whether name is one of the temporary files write() makes (".NAME.XXXXXX.tmp"),
// which only a crash in the middle of a write leaves behind.
bool isTemporaryName(const QString &name);

// The pieces of write() for writers of many files at once, through a folder
// opened with ParentFolder.
// Writes all of data to fd; false with errno set otherwise.
bool writeFully(int fd, const QByteArray &data);
// A new ".NAME.XXXXXX.tmp" in the folder (never through a link), open for
// writing and holding its name in *temporary; -1 with errno set otherwise.
int createTemporary(int folder, const QByteArray &name, QByteArray *temporary);
// The permissions of a new version of the folder's file name: those of the
// file that is there, and no more than its owner's; a new file's otherwise.
unsigned modeFor(int folder, const QByteArray &name);

} // namespace DurableFile

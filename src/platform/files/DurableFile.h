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

} // namespace DurableFile

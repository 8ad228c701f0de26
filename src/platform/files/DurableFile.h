#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that a crash or power cut leaves either the old
// content or the new one, never a mix: a temporary file in the same folder is
// written, flushed to disk, renamed over the target, and the folder entry is
// flushed too. On any failure the old file stays and the temporary is gone.
namespace DurableFile {

// Returns true when the new content is durably in place; otherwise false with
// a description in *error (when given).
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace DurableFile

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Temporary files of the cloud layer live in a folder only this user can
// enter: "quillory" in $XDG_RUNTIME_DIR, else in the user's cache folder.
// Never a fixed name in a shared /tmp, where another user could plant a
// link or read what is downloaded. Nothing here follows a symbolic link.
namespace PrivateFolder {

// The folder, created with mode 0700 when missing. Nothing (and a reason in
// *error) when it cannot be made or what is there is not a folder of ours.
std::optional<QString> root(QString *error = nullptr);

// A new, empty folder with a unique name inside root(), mode 0700.
std::optional<QString> makeUnique(const QString &prefix, QString *error = nullptr);

// A folder of a fixed name inside root(), created when missing; refuses a
// link or anything but a folder of ours.
std::optional<QString> named(const QString &name, QString *error = nullptr);

// Writes data to path, replacing a regular file of that name but never
// following a link there. Mode 0600.
bool writeFile(const QString &path, const QByteArray &data, QString *error = nullptr);

// Opens path as a new file for writing (it must not exist), never through a
// link; returns the descriptor, or -1.
int createFile(const QString &path, QString *error = nullptr);

} // namespace PrivateFolder

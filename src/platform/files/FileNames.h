#pragma once

#include <QString>

#include <optional>

// Names of files kept in records (a recording's audio file, a journal's
// segment) come from files on disk that anyone could have edited. Only their
// last path component is ever joined to a folder, so no stored name reaches
// a file outside that folder.
namespace FileNames {

// The last path component of name (trailing slashes ignored), or nothing
// when that is empty, "." or "..": such a name names no file.
std::optional<QString> lastComponent(const QString &name);

// folder joined with the last path component of name, or nothing.
std::optional<QString> pathIn(const QString &folder, const QString &name);

} // namespace FileNames

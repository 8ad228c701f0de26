#pragma once

#include <QString>
#include <QStringList>

// The names in a folder, read straight from the directory: a library folder
// holds thousands of files, and Qt's listing builds information and matches
// filters for every one (7.5 ms against 2.7 ms for 10,000 names). The names
// come in the directory's own order, without "." and "..", and nothing when
// the folder cannot be read or a link stands in its place (it is not
// followed).
namespace FolderEntries {

// Every entry: files, folders, links and anything else, hidden ones too.
QStringList names(const QString &folder);

// The same, of the folder open as folderFd (which stays open).
QStringList namesAt(int folderFd);

// Only the hidden entries (a name that starts with "."), of any kind.
QStringList hiddenNames(const QString &folder);

} // namespace FolderEntries

#pragma once

#include <QString>

// Files written into the audio folder under a hidden name until they are
// whole: an import's copy and a sync pass's download. A crash or a pass cut
// short leaves them, and the store removes them when it is made.
namespace PartialFiles {

// Where an import copies a file until the copy is whole, and whether a name
// in the audio folder is one.
QString importPath(const QString &audioDir, const QString &copyName);
bool isImportName(const QString &name);
// The name the copy takes once whole, from its hidden name.
QString importCopyName(const QString &partialName);

// Where a downloaded audio file is written until it is whole, and whether a
// name in the audio folder is one.
QString downloadPath(const QString &audioDir, const QString &name);
bool isDownloadName(const QString &name);

} // namespace PartialFiles

/*
 * Builds and recognises the hidden names by string work alone, never touching the disk; the ending
 * tells an import's copy from a download.
 */
#include "store/PartialFiles.h"

namespace PartialFiles {

QString importPath(const QString &audioDir, const QString &copyName) {
    return audioDir + QStringLiteral("/.") + copyName + QStringLiteral(".partial");
}

bool isImportName(const QString &name) {
    return name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".partial"));
}

QString importCopyName(const QString &partialName) {
    // Cuts by length without checking the form: ".a.m4a.partial" has 14 characters, less the dot
    // and the 8 of the ending leaves 5, "a.m4a".
    return partialName.mid(1, partialName.size() - 1 - qsizetype(qstrlen(".partial")));
}

QString downloadPath(const QString &audioDir, const QString &name) {
    return audioDir + QStringLiteral("/.") + name + QStringLiteral(".download");
}

bool isDownloadName(const QString &name) {
    return name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".download"));
}

} // namespace PartialFiles

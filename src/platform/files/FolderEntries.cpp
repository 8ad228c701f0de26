#include "platform/files/FolderEntries.h"

#include <QFile>

#include <dirent.h>

#include <cstring>

namespace FolderEntries {

namespace {

QStringList read(const QString &folder, bool hiddenOnly) {
    QStringList names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (hiddenOnly && name[0] != '.')
            continue;
        names.append(QFile::decodeName(name));
    }
    closedir(dir);
    return names;
}

} // namespace

QStringList names(const QString &folder) {
    return read(folder, false);
}

QStringList hiddenNames(const QString &folder) {
    return read(folder, true);
}

} // namespace FolderEntries

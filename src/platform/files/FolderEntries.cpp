#include "platform/files/FolderEntries.h"

#include "platform/files/ParentFolder.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace FolderEntries {

namespace {

// Lists the folder open as fd, and closes it.
QStringList read(int fd, bool hiddenOnly) {
    QStringList names;
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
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

QStringList read(const QString &folder, bool hiddenOnly) {
    int error = 0;
    const int fd = ParentFolder::open(folder, &error);
    if (fd < 0 && error == ELOOP)
        ParentFolder::logSkippedLink(folder, "a folder of ours");
    return read(fd, hiddenOnly);
}

} // namespace

QStringList names(const QString &folder) {
    return read(folder, false);
}

QStringList namesAt(int folderFd) {
    // A description of its own: a duplicate would share the position in
    // the directory with the caller's.
    return read(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), false);
}

QStringList hiddenNames(const QString &folder) {
    return read(folder, true);
}

} // namespace FolderEntries

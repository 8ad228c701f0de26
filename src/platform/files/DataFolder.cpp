/*
 * Locates the application's data folder and keeps folders closed to other users. ownFolder builds
 * on makePrivate for the parent, then creates and checks the folder itself, giving a reason when
 * it refuses. The only state is the XDG_DATA_HOME variable, which overrideDataHome sets and path
 * depends on.
 */
#include "platform/files/DataFolder.h"

#include "platform/files/ParentFolder.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace DataFolder {

QString path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillory");
}

bool makePrivate(const QString &folder) {
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    // Only a real folder of ours is changed, never what a link points to.
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // Group and other bits are dropped and the owner's are kept as they are: 0755 & 0077 is 0055,
    // so the mode becomes 0700, while 0500 is left alone.
    return (info.st_mode & 0077) == 0 || ::chmod(name.constData(), info.st_mode & 0700) == 0;
}

QString linkProblem(const QString &folder) {
    return QStringLiteral("\u201C%1\u201D in Quillory\u2019s data folder is a link, not a "
                          "folder, and Quillory doesn\u2019t follow links out of its data "
                          "folder")
        .arg(QFileInfo(folder).fileName());
}

bool ownFolder(const QString &folder, QString *problem) {
    const QByteArray name = QFile::encodeName(folder);
    auto refuse = [&](const QString &text) {
        if (problem)
            *problem = text;
        return false;
    };
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return refuse(RegularFile::reasonText(errno));
        const QString parent = QFileInfo(folder).absolutePath();
        // The file system root is its own parent and is left out. The result can be ignored,
        // because if the parent is still missing, the mkdir below fails and supplies the reason.
        if (parent != QFileInfo(folder).absoluteFilePath())
            makePrivate(parent);
        // A folder made meanwhile by another path of ours is as good.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return refuse(RegularFile::reasonText(errno));
        // The first lstat filled in nothing, and after EEXIST anything may stand here, so the
        // checks below need a fresh look.
        if (::lstat(name.constData(), &info) != 0)
            return refuse(RegularFile::reasonText(errno));
    }
    if (S_ISLNK(info.st_mode)) {
        ParentFolder::logSkippedLink(folder, "a folder of ours");
        return refuse(linkProblem(folder));
    }
    if (!S_ISDIR(info.st_mode))
        return refuse(RegularFile::reasonText(ENOTDIR));
    // Narrowed where it can be; a folder on a read-only disk is still ours
    // to read.
    if ((info.st_mode & 0077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
    return true;
}

// A relative dir is resolved against the working directory now, so a later change of directory
// does not move the data.
void overrideDataHome(const QString &dir) {
    qputenv("XDG_DATA_HOME", QDir(dir).absolutePath().toLocal8Bit());
}

} // namespace DataFolder

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
    return (info.st_mode & 0077) == 0 || ::chmod(name.constData(), info.st_mode & 0700) == 0;
}

void overrideDataHome(const QString &dir) {
    qputenv("XDG_DATA_HOME", QDir(dir).absolutePath().toLocal8Bit());
}

} // namespace DataFolder

#include "sync/FirstSyncBackup.h"

#include "platform/files/DataFolder.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace FirstSyncBackup {

QString folderName(const QDate &utcDay) {
    return QStringLiteral("Before Cloud Sync ") + utcDay.toString(Qt::ISODate);
}

namespace {

bool copyFolder(const QString &from, const QString &to, QString *reason) {
    if (::mkdir(QFile::encodeName(to).constData(), 0700) != 0) {
        *reason = RegularFile::reasonText(errno);
        return false;
    }
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isSymLink())
            continue; // the store writes none; one planted there is not followed
        if (entry.isDir()) {
            if (!copyFolder(entry.filePath(), target, reason))
                return false;
            continue;
        }
        // Only regular files: opening a named pipe or a device would hold
        // the first sync, and the data folder's lock with it, for good.
        if (!RegularFile::exists(entry.filePath()))
            continue;
        if (!RegularFile::copyToNew(entry.filePath(), target, reason))
            return false;
    }
    return true;
}

} // namespace

bool make(const QString &dataFolder, const QDate &utcDay, QString *reason) {
    QString failure;
    const QString backups = dataFolder + QStringLiteral("/Backups");
    const QString destination = backups + u'/' + folderName(utcDay);
    // A link in place of either folder is refused: the backup stays inside
    // the data folder, and no other folder's documents are copied into it.
    const QString source = dataFolder + QStringLiteral("/Maps");
    for (const QString &folder : {backups, source}) {
        if (QFileInfo(folder).isSymLink()) {
            if (reason)
                *reason = DataFolder::linkProblem(folder);
            return false;
        }
    }
    if (!DataFolder::ownFolder(backups, reason))
        return false;
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return true;
    bool made = false;
    if (!QFileInfo(source).isDir()) {
        // Nothing to keep yet: an empty backup still marks the day.
        made = ::mkdir(QFile::encodeName(destination).constData(), 0700) == 0;
        if (!made)
            failure = RegularFile::reasonText(errno);
    } else {
        made = copyFolder(source, destination, &failure);
        if (!made)
            QDir(destination).removeRecursively();
    }
    if (!made && reason)
        *reason = failure;
    return made;
}

} // namespace FirstSyncBackup

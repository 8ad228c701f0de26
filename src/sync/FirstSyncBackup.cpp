#include "sync/FirstSyncBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FirstSyncBackup {

QString folderName(const QDate &utcDay) {
    return QStringLiteral("Before Cloud Sync ") + utcDay.toString(Qt::ISODate);
}

namespace {

bool copyFolder(const QString &from, const QString &to) {
    if (!QDir().mkdir(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isSymLink())
            continue; // the store writes none; one planted there is not followed
        if (entry.isDir()) {
            if (!copyFolder(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool make(const QString &dataFolder, const QDate &utcDay) {
    const QString backups = dataFolder + QStringLiteral("/Backups");
    const QString destination = backups + u'/' + folderName(utcDay);
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return true;
    QDir().mkpath(backups);
    const QString source = dataFolder + QStringLiteral("/Maps");
    if (!QFileInfo(source).isDir()) {
        // Nothing to keep yet: an empty backup still marks the day.
        return QDir().mkdir(destination);
    }
    if (copyFolder(source, destination))
        return true;
    QDir(destination).removeRecursively();
    return false;
}

} // namespace FirstSyncBackup

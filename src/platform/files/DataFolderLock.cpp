#include "platform/files/DataFolderLock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString &dataFolder)
    : m_folder(QDir::cleanPath(dataFolder)), m_file(m_folder + QLatin1Char('/') + fileName()) {
    // A running holder keeps its lock however old it is; a dead one's lock
    // is recognised by its process id and taken over.
    m_file.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock() {
    if (m_file.isLocked())
        m_file.unlock();
}

bool DataFolderLock::tryLock() {
    if (m_file.isLocked())
        return true;
    QDir().mkpath(m_folder);
    return m_file.tryLock(0);
}

QString DataFolderLock::failureMessage() const {
    if (m_file.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        m_file.getLockInfo(&pid, &host, &app);
        return QStringLiteral("Quillory is already running with the data folder %1 "
                              "(process %2). Quit it first, or use another data folder.")
            .arg(QDir::toNativeSeparators(m_folder))
            .arg(pid);
    }
    return QStringLiteral("Quillory cannot lock its data folder %1.")
        .arg(QDir::toNativeSeparators(m_folder));
}

#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second running copy of the program off a data folder that one is
// already using: both would load, repair and rewrite the same files and the
// same recording journal. The lock is a file in the data folder held for the
// life of the process; a lock left by a process that no longer runs is taken
// over.
class DataFolderLock {
public:
    explicit DataFolderLock(const QString &dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // True when this process now holds the folder (creating it if needed);
    // false when another running process does, or the lock cannot be made.
    bool tryLock();

    // Why tryLock failed, for the user.
    QString failureMessage() const;

    static QString fileName() { return QStringLiteral(".lock"); }

private:
    QString m_folder;
    QLockFile m_file;
};

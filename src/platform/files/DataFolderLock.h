#pragma once

#include <QString>

// Keeps a second running copy of the program off a data folder that one is
// already using: both would load, repair and rewrite the same files and the
// same recording journal. The lock is the kernel's lock on a file in the data
// folder, held for the life of the process: the kernel lets go of it the
// moment its holder ends, however it ends, so a crash never leaves the folder
// locked. The file also names the holder's process for the message.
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
    int m_fd = -1;
    // What the last tryLock met: another holder (with its process id, 0 when
    // it could not be read), or a system error.
    bool m_held = false;
    qint64 m_holder = 0;
    QString m_reason;
};

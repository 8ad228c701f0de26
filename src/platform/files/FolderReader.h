#pragma once

#include "platform/files/FolderEntries.h"
#include "platform/files/ParentFolder.h"
#include "platform/files/ReadingHeaps.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <memory>
#include <unistd.h>

// Reads every entry of a folder on worker threads, from the moment it is
// made, each through a function of the entry's path: its owner goes on with
// other work meanwhile and takes the results when it needs them. The entries
// are the folder's files and folders, hidden ones too, in order by name. A
// link in the folder's place is not followed: such a folder has no entries.
// Its threads live here with the application's others; being a template, it
// is compiled into the library of the code that uses it.
template <typename T> class FolderReader {
public:
    struct Entry {
        QString name;
        T value;
    };

    // read runs on the worker threads, several entries at once, with the
    // folder open as folderFd and the entry's name (to open with openat).
    using Read = std::function<T(int folderFd, const QString &name)>;
    FolderReader(const QString &folder, Read read)
        : m_folder(folder),
          // The readers' heaps are made ready from before their threads
          // start until the reading ends.
          m_reading(QtConcurrent::run(
              [folder, read = std::move(read), heaps = std::make_unique<ReadingHeaps>()]() mutable {
                  return readAll(folder, read, std::move(heaps));
              })) {}
    // Waits for the workers: none reads on after its owner has gone. (Once
    // taken, the results leave nothing to wait for.)
    ~FolderReader() {
        if (m_reading.isValid())
            m_reading.waitForFinished();
    }
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;

    QString folder() const { return m_folder; }
    // The entries in order by name, once the last is read. Only once.
    QList<Entry> take() { return m_reading.takeResult(); }

private:
    static QList<Entry> readAll(const QString &folder, const Read &read,
                                std::unique_ptr<ReadingHeaps> heaps) {
        int error = 0;
        const int folderFd = ParentFolder::open(folder, &error);
        if (folderFd < 0) {
            if (error == ELOOP)
                ParentFolder::logSkippedLink(folder, "a folder of ours");
            return {};
        }
        // Sorted by name here, in the order QDir's own sorting by name
        // gives: that sorting builds file information for every entry and
        // took twice as long as the listing with 10,000 files.
        QStringList names = FolderEntries::namesAt(folderFd);
        std::sort(names.begin(), names.end());
        QList<Entry> entries;
        entries.reserve(names.size());
        for (QString &name : names)
            entries.append({std::move(name), T()});
        // This worker only waits for the others from here on: it hands its
        // place in the pool over to them for the while. Holding it, a pool
        // of one thread (a machine that gives the application one core)
        // waited for itself, and the application never started.
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->releaseThread();
        // Each value is made where it stays. Handed back as results, every
        // value was copied into a list that the workers took turns to grow
        // (with 10,000 documents, a fifth of the reading).
        QtConcurrent::blockingMap(entries, [&](Entry &entry) {
            ReadingHeaps::adviseThisThread();
            entry.value = read(folderFd, entry.name);
        });
        ::close(folderFd);
        heaps.reset();
        pool->reserveThread();
        return entries;
    }

    QString m_folder;
    QFuture<QList<Entry>> m_reading;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Durable writes (DurableFile) of files of which only the latest content
// counts, such as a record of progress written after every step, on a
// thread of its own so the caller waits neither for the disk nor for making
// the content. Writes of a file reach it in the order they were asked for;
// one still waiting to start is replaced by a later one of the same file.
// Main thread only, apart from its own thread.
class LatestFileWriter {
public:
    LatestFileWriter();
    // Finishes every write asked for.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter &) = delete;
    LatestFileWriter &operator=(const LatestFileWriter &) = delete;

    // content makes the file's bytes on the writer's thread, just before the
    // write: a write replaced before it starts costs nothing, however large
    // its file. It must own everything it reads.
    void writeLater(const QString &path, std::function<QByteArray()> content);
    // Writes on the calling thread, after a write of the file under way and
    // in place of one waiting; true when the file was written, else the
    // system's reason in *error.
    bool writeNow(const QString &path, const QByteArray &data, QString *error = nullptr);
    // Why the latest write of the file failed; nothing once a later write
    // of it succeeded (or none failed).
    std::optional<QString> failure(const QString &path);
    // Resumes once every write asked for before it is done.
    QCoro::Task<> flushed();

private:
    void run();
    // Posts the waiting flushes' resumptions once nothing waits or is being
    // written. Called with m_lock held.
    void resumeFlushesIfIdle();

    std::mutex m_lock;
    std::condition_variable m_changed;
    QList<std::pair<QString, std::function<QByteArray()>>> m_waiting;
    QString m_writing;                  // the file being written, empty when none
    QHash<QString, QString> m_failures; // file to the reason its latest write failed
    bool m_stopping = false;
    QList<std::function<void()>> m_onIdle; // posted to the main thread when all is written
    std::thread m_thread;
};

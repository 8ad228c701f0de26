#include "platform/files/LatestFileWriter.h"

#include "platform/async/Completion.h"
#include "platform/files/DurableFile.h"
#include "platform/files/RegularFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// A durable write; on failure the system's reason alone ("No space left on
// device") when there is one.
bool writeFile(const QString &path, const QByteArray &data, QString &reason) {
    int number = 0;
    if (DurableFile::write(path, data, &reason, &number))
        return true;
    if (number != 0)
        reason = RegularFile::reasonText(number);
    return false;
}

} // namespace

LatestFileWriter::LatestFileWriter() = default;

LatestFileWriter::~LatestFileWriter() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void LatestFileWriter::writeLater(const QString &path, std::function<QByteArray()> content) {
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                               [&](const auto &w) { return w.first == path; });
        if (it != m_waiting.end())
            it->second = std::move(content);
        else
            m_waiting.append({path, std::move(content)});
    }
    // The thread starts with the first write, not with the writer: made at
    // start-up, it would wait for the graphics driver that another thread
    // is loading (making a thread waits while a library opens).
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_changed.notify_all();
}

bool LatestFileWriter::writeNow(const QString &path, const QByteArray &data, QString *error) {
    std::unique_lock lock(m_lock);
    m_waiting.removeIf([&](const auto &w) { return w.first == path; });
    m_changed.wait(lock, [&] { return m_writing != path; });
    // Held while writing, so the thread cannot start an older write of it.
    QString reason;
    const bool written = writeFile(path, data, reason);
    if (written)
        m_failures.remove(path);
    else
        m_failures.insert(path, reason);
    if (error)
        *error = reason;
    // The write it took over may have been the last one a flush waited for.
    resumeFlushesIfIdle();
    return written;
}

void LatestFileWriter::resumeFlushesIfIdle() {
    if (!m_waiting.isEmpty() || !m_writing.isEmpty())
        return;
    for (auto &call : std::exchange(m_onIdle, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call),
                                  Qt::QueuedConnection);
}

std::optional<QString> LatestFileWriter::failure(const QString &path) {
    std::lock_guard lock(m_lock);
    const auto it = m_failures.constFind(path);
    return it == m_failures.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> LatestFileWriter::flushed() {
    Async::Completion<void> done;
    {
        std::lock_guard lock(m_lock);
        if (m_waiting.isEmpty() && m_writing.isEmpty())
            done.resolve();
        else
            m_onIdle.append([done] { done.resolve(); });
    }
    co_await done.wait();
}

void LatestFileWriter::run() {
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.isEmpty(); });
        if (m_waiting.isEmpty()) {
            if (m_stopping)
                return;
            continue;
        }
        auto [path, content] = m_waiting.takeFirst();
        m_writing = path;
        lock.unlock();
        // A failed write, or content that could not be made, keeps the last
        // one on disk; failure() tells why.
        std::optional<QString> failed;
        try {
            QString reason;
            if (!writeFile(path, content(), reason))
                failed = reason;
        } catch (...) {
            failed = QStringLiteral("the content could not be made");
        }
        content = {}; // what it holds goes now, not with the next write
        lock.lock();
        if (failed)
            m_failures.insert(path, *failed);
        else
            m_failures.remove(path);
        m_writing.clear();
        m_changed.notify_all();
        resumeFlushesIfIdle();
    }
}

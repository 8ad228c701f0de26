#include "platform/files/LatestFileWriter.h"

#include "platform/async/Completion.h"
#include "platform/files/DurableFile.h"

#include <QCoreApplication>

#include <algorithm>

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

bool LatestFileWriter::writeNow(const QString &path, const QByteArray &data) {
    std::unique_lock lock(m_lock);
    m_waiting.removeIf([&](const auto &w) { return w.first == path; });
    m_changed.wait(lock, [&] { return m_writing != path; });
    // Held while writing, so the thread cannot start an older write of it.
    const bool written = DurableFile::write(path, data);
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
        // one on disk.
        try {
            DurableFile::write(path, content());
        } catch (...) {
        }
        content = {}; // what it holds goes now, not with the next write
        lock.lock();
        m_writing.clear();
        m_changed.notify_all();
        resumeFlushesIfIdle();
    }
}

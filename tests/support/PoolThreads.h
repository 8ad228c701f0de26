#pragma once

#include <QThreadPool>

// Lets the application's thread pool run at most `threads` threads while it
// lives, as on a machine with that many cores; the pool's own number comes
// back after.
class PoolThreads {
public:
    explicit PoolThreads(int threads) : m_before(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~PoolThreads() { QThreadPool::globalInstance()->setMaxThreadCount(m_before); }
    PoolThreads(const PoolThreads &) = delete;
    PoolThreads &operator=(const PoolThreads &) = delete;

private:
    int m_before;
};

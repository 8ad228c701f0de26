#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace Async {

// Runs a task to its end in a nested event loop and returns its value or
// rethrows its error. For command-line tools and tests only: the
// application never blocks on a task. (QCoro::waitFor never returns when a
// task fails before its first suspension, so it is not used.)
template <typename T> T runToEnd(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    }();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void runToEnd(QCoro::Task<> task) {
    std::exception_ptr error;
    bool done = false;
    [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    }();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
}

} // namespace Async

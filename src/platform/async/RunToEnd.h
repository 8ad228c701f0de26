#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace Async {

// Runs a task to its end in a nested event loop and returns its value or
// rethrows its error. For command-line tools and tests only: the
// application never blocks on a task. (QCoro::waitFor never returns when a
// task fails before its first suspension, so it is not used.)
template <typename T> T runToEnd(QCoro::Task<T> task) {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Value> value;
    std::exception_ptr error;
    bool done = false;
    // Named, so the closure whose captures the coroutine reads outlives it.
    auto awaitTask = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                value.emplace();
            } else {
                value = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    awaitTask();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

} // namespace Async

#pragma once

// The asynchronous ground. Long work (network loads, waits, decoding and
// recognition on worker threads) is awaited by QCoro::Task coroutines that
// run on the main thread between their waits, so the interface stays live.
//
// - A job owns one CancelToken and passes it (by value) to everything it
//   awaits. cancel() reaches the pending wait at once: a network reply is
//   aborted, a timer dropped, a worker's result no longer awaited; the
//   awaiting coroutine resumes, on the main thread, with the cancellation
//   Failure thrown.
// - Errors are exceptions: throw a Failure (or a type derived from it) and
//   catch it by reference; pass on with `throw;` what you do not map.
// - Every await here resumes on the main thread, from the event loop.
// - A worker function must own (copy) everything it touches: after a cancel
//   the job goes on while the worker may still be finishing, and its result
//   is dropped. It may take the token and poll isCancelled() to stop early.
// - A statement with co_await makes no aggregate or lambda: no `Type{...}`
//   or bare `{...}` argument of an aggregate, no lambda expression, no class
//   value chosen by `?:`. GCC 12 destroys such temporaries twice when the
//   await throws (in some places even when it does not). Build the task in a
//   statement of its own and await it by name, as in the example below;
//   arguments that are names, moves, literals or function results are fine.
// - A coroutine lambda with captures is called on a named closure that
//   outlives the run (`auto job = [&]() -> QCoro::Task<> {...}; job();`):
//   it reads its captures through the closure after each resume.
//
// Example:
//
//     QCoro::Task<QString> fetchTitle(QNetworkAccessManager &net, CancelToken token) {
//         for (int attempt = 0;; ++attempt) {
//             std::unique_ptr<QNetworkReply, Async::LaterDeleter> reply(net.get(request()));
//             bool retry = false;
//             try {
//                 co_await Async::reply(reply.get(), token);  // aborts on cancel
//             } catch (const Failure &error) {
//                 if (isCancellation(error) || attempt == 2)
//                     throw;                                   // pass it on unchanged
//                 retry = true; // (C++ allows no co_await inside a catch)
//             }
//             if (retry) {
//                 co_await Async::sleep(std::chrono::seconds(2), token);
//                 continue;
//             }
//             const QByteArray body = reply->readAll();
//             auto parsing = Async::run(token, [body] { return parseTitle(body); });
//             co_return co_await std::move(parsing);
//         }
//     }
//
//     // The owner starts it and keeps the token; a stop button calls
//     // m_token.cancel(). The caller's catch sees isCancellation(error, m_token).

#include "platform/async/CancelToken.h"
#include "platform/async/Completion.h"
#include "platform/async/Failure.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentMap>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkReply;

namespace Async {

// Waits for duration on a main-thread timer; throws the cancellation at once
// when token is (or becomes) cancelled.
QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token);

// Waits until reply has finished. A reply that carries an HTTP response
// returns normally whatever its status (read the status yourself); a
// transport failure throws Failure::network with the reply's error code and
// text. Cancelling token aborts the reply and throws the cancellation. The
// caller keeps ownership of reply.
QCoro::Task<> reply(QNetworkReply *reply, CancelToken token);

// Deletes a QObject with deleteLater, for unique_ptr holders of replies.
struct LaterDeleter {
    void operator()(QObject *object) const {
        if (object)
            object->deleteLater();
    }
};

namespace detail {
template <typename F> auto callWorker(F &fn, const CancelToken &token) {
    if constexpr (std::is_invocable_v<F &, const CancelToken &>)
        return fn(token);
    else
        return fn();
}
template <typename F>
using WorkerResult = decltype(callWorker(std::declval<F &>(), std::declval<const CancelToken &>()));

inline void post(std::function<void()> onMainThread) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(onMainThread),
                              Qt::QueuedConnection);
}
} // namespace detail

// Runs fn on a worker thread of the global pool (fn() or fn(token)) and
// returns its result, or rethrows its exception, on the main thread.
template <typename F> QCoro::Task<detail::WorkerResult<F>> run(CancelToken token, F fn) {
    using R = detail::WorkerResult<F>;
    token.throwIfCancelled();
    Completion<R> done;
    auto job = std::make_shared<F>(std::move(fn));
    QThreadPool::globalInstance()->start([done, job, token] {
        std::function<void()> deliver;
        try {
            if constexpr (std::is_void_v<R>) {
                detail::callWorker(*job, token);
                deliver = [done] { done.resolve(); };
            } else {
                auto value = std::make_shared<R>(detail::callWorker(*job, token));
                deliver = [done, value] { done.resolve(std::move(*value)); };
            }
        } catch (...) {
            deliver = [done, error = std::current_exception()] { done.fail(error); };
        }
        detail::post(std::move(deliver));
    });
    co_return co_await done.wait(token);
}

// Awaits a QFuture (QtConcurrent and the like) on the main thread. Cancelling
// token cancels the future and throws the cancellation at once.
template <typename T> QCoro::Task<T> future(QFuture<T> future, CancelToken token) {
    token.throwIfCancelled();
    Completion<void> finished;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher,
                     [finished] { finished.resolve(); });
    watcher.setFuture(future);
    const auto cancelFuture = token.onCancel([future]() mutable { future.cancel(); });
    co_await finished.wait(token);
    try {
        if constexpr (std::is_void_v<T>)
            future.waitForFinished();
        else
            co_return future.result();
    } catch (const QUnhandledException &wrapped) {
        if (wrapped.exception())
            std::rethrow_exception(wrapped.exception());
        throw;
    }
}

// Runs fn over every item on the worker threads of the global pool, several
// at once (fn(item)), and returns the results in the items' order, on the
// main thread; an exception fn throws is rethrown there as it was thrown. No
// worker waits for another, so it ends with a pool of one thread too. As
// with run, fn must own (copy) what it reads besides its item; a task
// dropped before its end leaves the items under way to finish.
template <typename T, typename F>
QCoro::Task<QList<std::invoke_result_t<F &, const T &>>> mapped(CancelToken token, QList<T> items,
                                                                F fn) {
    token.throwIfCancelled();
    const auto mapping = QtConcurrent::mapped(std::move(items), std::move(fn));
    auto finishing = future(QFuture<void>(mapping), std::move(token));
    co_await std::move(finishing);
    co_return mapping.results();
}

} // namespace Async

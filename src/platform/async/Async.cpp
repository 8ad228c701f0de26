/*
 * Turns a timer and a network reply into awaitable tasks that a CancelToken can end early. In
 * both, a Qt signal settles a Completion, and the coroutine waits on it together with the token.
 * For a reply, the outcome is then sorted into a cancellation, a normal return or a network
 * Failure.
 */
#include "platform/async/Async.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace Async {

QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken token) {
    token.throwIfCancelled();
    Completion<void> elapsed;
    // The timer lives in the coroutine's frame, so a wait that throws destroys it and it no longer
    // fires.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [elapsed] { elapsed.resolve(); });
    timer.start(duration);
    co_await elapsed.wait(token);
}

QCoro::Task<> reply(QNetworkReply *reply, CancelToken token) {
    Q_ASSERT(reply);
    // Only our own abort counts as a cancellation.
    auto abortedByUs = std::make_shared<bool>(false);
    // A finished reply does not emit finished again, so waiting for the signal here would hang.
    if (!reply->isFinished()) {
        Completion<void> finished;
        QPointer<QNetworkReply> guard(reply);
        const QMetaObject::Connection onFinished = QObject::connect(
            reply, &QNetworkReply::finished, reply, [finished] { finished.resolve(); });
        // A reply deleted before it finishes fails the wait, which would otherwise stay pending;
        // the rethrow below then keeps the dead pointer from being read.
        const QMetaObject::Connection onDestroyed =
            QObject::connect(reply, &QObject::destroyed, [finished] {
                finished.fail(Failure::network(QNetworkReply::OperationCanceledError,
                                               QStringLiteral("The request was discarded.")));
            });
        const auto abortOnCancel = token.onCancel([guard, abortedByUs] {
            if (guard && guard->isRunning()) {
                *abortedByUs = true;
                // abort() can emit finished before it returns, so the flag is set first.
                guard->abort();
            }
        });
        try {
            co_await finished.wait(token);
        } catch (...) {
            QObject::disconnect(onFinished);
            // Disconnected on both ways out, since the caller owns the reply and may delete it
            // later.
            QObject::disconnect(onDestroyed);
            throw;
        }
        QObject::disconnect(onFinished);
        QObject::disconnect(onDestroyed);
    } else if (token.isCancelled()) {
        throw Failure::cancellation();
    }
    const QNetworkReply::NetworkError code = reply->error();
    if (*abortedByUs || (code == QNetworkReply::OperationCanceledError && token.isCancelled()))
        throw Failure::cancellation();
    // A 404 sets an error code but has a status attribute, so it returns normally; a refused
    // connection has none and goes on to throw.
    if (code == QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return;
    // Qt 6.4 ends a request that outlived its transfer time-out this way,
    // with the text "Operation canceled"; it is a time-out, to be retried.
    if (code == QNetworkReply::OperationCanceledError)
        throw Failure::network(QNetworkReply::TimeoutError,
                               QStringLiteral("The request timed out."));
    throw Failure::network(code, reply->errorString());
}

} // namespace Async

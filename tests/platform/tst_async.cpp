/*
 * Checks how the Async helpers turn timers, network replies, pool workers and futures into QCoro
 * tasks that a CancelToken can end. Most tests hand a task to start(), whose wrapper coroutine
 * awaits it and notes the end in a shared Outcome, while QTRY_VERIFY keeps the event loop running
 * until done is set. The same rules come back throughout: the awaiter goes on in the main thread,
 * errors reach it as Failure, and a cancel ends the wait even while a worker is busy. The network
 * tests talk to a QTcpServer on the local host, so they need no outside connection.
 */
#include "PoolThreads.h"
#include "TestMain.h"
#include "platform/async/Async.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtConcurrent>

#include <atomic>

namespace {

// What became of an awaited task: recorded by a wrapper coroutine, so a test
// can look while the task is still pending.
struct Outcome {
    bool done = false;
    // Stays unset when the task succeeded.
    std::optional<Failure> error;
    // The thread in which the wrapper went on after its co_await.
    QThread *thread = nullptr;
};

// Both parameters are taken by value, because a coroutine keeps its parameters in its own frame
// and this one is still suspended after start() has returned. An exception that is not a Failure
// leaves done unset, so the waiting test times out. Of a derived error only the Failure part is
// stored, which is why derivedErrorsKeepTheirType() awaits its tasks with a wrapper of its own.
template <typename T> QCoro::Task<> record(QCoro::Task<T> task, std::shared_ptr<Outcome> outcome) {
    try {
        co_await std::move(task);
    } catch (const Failure &error) {
        outcome->error = error;
    }
    outcome->thread = QThread::currentThread();
    // Set last, so a test that sees it can rely on the other fields.
    outcome->done = true;
}

template <typename T> std::shared_ptr<Outcome> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome>();
    // A QCoro task starts at once and runs on when its Task object is dropped, so the result need
    // not be kept. The outcome is shared because the wrapper and the test may each outlive the
    // other.
    record(std::move(task), outcome);
    return outcome;
}

// Far longer than QTRY_VERIFY waits, so within a test a sleep of this length can end only by being
// cancelled.
constexpr auto anHour = std::chrono::hours(1);

} // namespace

class TestAsync : public QObject {
    Q_OBJECT
private slots:
    void isCancellation_data() {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("askerCancelled");
        QTest::addColumn<bool>("expected");
        const QString network = Failure::NetworkDomain;
        QTest::newRow("cancellation") << QString(Failure::CancellationDomain) << 0 << false << true;
        // Qt gives an aborted reply this code, so it counts as a cancellation although its domain
        // is the network's. The next row has the same domain, but a timeout is an ordinary
        // failure.
        QTest::newRow("cancelled load")
            << network << int(QNetworkReply::OperationCanceledError) << false << true;
        QTest::newRow("timed-out load")
            << network << int(QNetworkReply::TimeoutError) << false << false;
        QTest::newRow("own error") << QStringLiteral("Claude") << 0 << false << false;
        // Once the asker has cancelled, an error that has nothing to do with it counts as a
        // cancellation too.
        QTest::newRow("any error after a stop") << QStringLiteral("Claude") << 0 << true << true;
    }
    void isCancellation() {
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(bool, askerCancelled);
        QFETCH(bool, expected);
        CancelToken asker;
        if (askerCancelled)
            asker.cancel();
        const Failure error(domain, code, QStringLiteral("text"));
        // The leading :: picks the free function, since the plain name would find this test
        // method.
        QCOMPARE(::isCancellation(error, asker), expected);
        // Without a token the error alone decides. In the last row only the token made the answer
        // true, so here it must be false; in the other rows the token was not cancelled and the
        // answer stays the same.
        QCOMPARE(::isCancellation(error), expected && !askerCancelled);
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("text"));
    }

    void sleepElapsesOnTheMainThread() {
        const auto outcome = start(Async::sleep(std::chrono::milliseconds(1), CancelToken()));
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(outcome->thread, qApp->thread());
    }

    void cancelledSleepEndsAtOnceWithACancellation_data() {
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("cancelled while sleeping") << false;
        QTest::newRow("cancelled before") << true;
    }
    void cancelledSleepEndsAtOnceWithACancellation() {
        QFETCH(bool, cancelFirst);
        CancelToken token;
        if (cancelFirst)
            token.cancel();
        const auto outcome = start(Async::sleep(anHour, token));
        // Whether a token cancelled beforehand ends the sleep already within start() is left open,
        // so these checks are for the other row only.
        if (!cancelFirst) {
            QVERIFY(!outcome->done);
            token.cancel();
            // The job goes on from the event loop, not inside cancel().
            QVERIFY(!outcome->done);
        }
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QVERIFY(::isCancellation(*outcome->error));
        QCOMPARE(outcome->thread, qApp->thread());
    }

    void cancelReachesAPendingNetworkReply() {
        QTcpServer server; // accepts and never answers
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QNetworkAccessManager net;
        // The test owns the reply and lends Async::reply() a plain pointer, so it can still ask
        // the reply for its error after the task has ended.
        std::unique_ptr<QNetworkReply, Async::LaterDeleter> reply(net.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())))));
        CancelToken token;
        const auto outcome = start(Async::reply(reply.get(), token));
        // Waits for the connection to arrive, so that the cancel meets a request already under
        // way.
        QTRY_VERIFY(server.hasPendingConnections());
        QVERIFY(!outcome->done);
        token.cancel();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QVERIFY(::isCancellation(*outcome->error));
        // The cancel must abort the reply itself and not just end the wait for it.
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    }

    void replyPassesHttpStatusesAndThrowsTransportFailures() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            // Answers at the first bytes, without reading them as a request. The length of 4 fits
            // the body "busy". Closing the connection means that the second request below has to
            // open a new one and cannot reuse this one.
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n"
                              "Connection: close\r\n\r\nbusy");
                socket->disconnectFromHost();
            });
        });
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
        QNetworkAccessManager net;

        // An HTTP reply of any status is a reply, not a failure.
        std::unique_ptr<QNetworkReply, Async::LaterDeleter> busy(net.get(QNetworkRequest(url)));
        auto outcome = start(Async::reply(busy.get(), CancelToken()));
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(busy->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        QCOMPARE(busy->readAll(), QByteArray("busy"));

        // Nobody listening: a network failure with Qt's code and text.
        server.close();
        std::unique_ptr<QNetworkReply, Async::LaterDeleter> refused(net.get(QNetworkRequest(url)));
        outcome = start(Async::reply(refused.get(), CancelToken()));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), QString(Failure::NetworkDomain));
        QCOMPARE(outcome->error->code(), int(QNetworkReply::ConnectionRefusedError));
        QVERIFY(!outcome->error->description().isEmpty());
        QVERIFY(!::isCancellation(*outcome->error));
    }

    void transferTimeOutIsATimeOutNotACancellation() {
        QTcpServer server; // accepts and never answers
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QNetworkAccessManager net;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
        // Qt ends the transfer when no bytes have moved for 50 ms. The failure must keep its
        // timeout code, or it would pass for a stop that somebody asked for.
        request.setTransferTimeout(50);
        std::unique_ptr<QNetworkReply, Async::LaterDeleter> reply(net.get(request));
        const auto outcome = start(Async::reply(reply.get(), CancelToken()));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), QString(Failure::NetworkDomain));
        QCOMPARE(outcome->error->code(), int(QNetworkReply::TimeoutError));
        QVERIFY(!::isCancellation(*outcome->error));
    }

    void workerResultResumesOnTheMainThread() {
        QThread *workerThread = nullptr;
        int value = 0;
        // The lambda needs a name: its coroutine reaches the captured variables through the lambda
        // object, which must therefore exist until the coroutine has ended. A temporary would be
        // gone after the first suspension.
        auto job = [&]() -> QCoro::Task<> {
            // The task is built before the co_await statement, by the rule that
            // workerCapturesAreReleasedOnce() describes.
            auto work = Async::run(CancelToken(), [&workerThread] {
                workerThread = QThread::currentThread();
                return 42;
            });
            value = co_await std::move(work);
        };
        const auto outcome = start(job());
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(value, 42);
        // The first half shows that the worker ran at all, the second that it did not run in the
        // main thread.
        QVERIFY(workerThread && workerThread != qApp->thread());
        QCOMPARE(outcome->thread, qApp->thread());
    }

    void workerFailureReachesTheAwaiter() {
        // The return type is spelled out because the body only throws, and without it the compiler
        // would deduce void.
        const auto outcome = start(Async::run(CancelToken(), []() -> int {
            throw Failure(QStringLiteral("Test"), 7, QStringLiteral("worker broke"));
        }));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->code(), 7);
        QCOMPARE(outcome->error->description(), QStringLiteral("worker broke"));
        QCOMPARE(outcome->thread, qApp->thread());
    }

    // However few threads the pool has: a machine may give the application
    // a single one.
    void mappedKeepsTheOrderAndTheFailure_data() {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("the machine's") << QThread::idealThreadCount();
    }
    void mappedKeepsTheOrderAndTheFailure() {
        QFETCH(int, threads);
        const PoolThreads pool(threads);
        QList<int> numbers;
        for (int i = 0; i < 1000; ++i)
            numbers.append(i);
        QList<QString> texts;
        auto job = [&]() -> QCoro::Task<> {
            auto mapping =
                Async::mapped(CancelToken(), numbers, [](int n) { return QString::number(n * 2); });
            texts = co_await std::move(mapping);
        };
        const auto outcome = start(job());
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        // Items may finish in any order on several threads, so each text is checked against its
        // index: index 3 must hold "6". The sizes are compared first because at() needs a valid
        // index.
        QCOMPARE(texts.size(), numbers.size());
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(texts.at(i), QString::number(i * 2));

        // One item in the middle throws, with others on both sides of it. The whole mapping must
        // then fail with that item's own code and text.
        const auto failed = start(Async::mapped(CancelToken(), numbers, [](int n) {
            if (n == 500)
                throw Failure(QStringLiteral("Test"), 5, QStringLiteral("item broke"));
            return n;
        }));
        QTRY_VERIFY(failed->done);
        QVERIFY(failed->error);
        QCOMPARE(failed->error->code(), 5);
        QCOMPARE(failed->error->description(), QStringLiteral("item broke"));
    }

    void derivedErrorsKeepTheirType() {
        struct WriterError : Failure {
            WriterError() : Failure(QStringLiteral("Writer"), 3, QStringLiteral("no key")) {}
        };
        int caught = 0;
        // Catches the derived type only. An error that had been copied as a plain Failure on its
        // way would pass this handler by, and the count would stay below 2.
        auto expectWriterError = [&caught](auto task) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (const WriterError &error) {
                if (error.description() == QLatin1String("no key"))
                    ++caught;
            }
        };
        Async::Completion<int> completion;
        // The two tasks take different routes: this error is thrown inside a worker, the other is
        // handed to a Completion from outside.
        expectWriterError(Async::run(CancelToken(), []() -> int { throw WriterError(); }));
        // The lambda is a temporary that is gone after this statement, so it captures nothing. It
        // gets the completion as a parameter, which is copied into the coroutine's frame and lasts
        // as long as the coroutine.
        expectWriterError([](Async::Completion<int> c) -> QCoro::Task<int> {
            co_return co_await c.wait();
        }(completion));
        // Called on the original while the coroutine waits on its copy, so the two must share one
        // state.
        completion.fail(WriterError());
        QTRY_COMPARE(caught, 2);
    }

    void cancelReachesAWorkerResult() {
        // The worker polls the token, the awaiter does not wait for it.
        QSemaphore release;
        // Atomic because the worker writes it while the main thread reads it.
        auto sawCancel = std::make_shared<std::atomic<bool>>(false);
        CancelToken token;
        const auto outcome = start(Async::run(token, [&release, sawCancel](const CancelToken &t) {
            while (!t.isCancelled())
                QThread::msleep(1);
            sawCancel->store(true);
            release.acquire();
            return 1;
        }));
        QVERIFY(!outcome->done);
        token.cancel();
        // The worker cannot have returned yet, since it needs the semaphore that is released
        // further down. An awaiter that waited for its worker would time out here.
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QVERIFY(::isCancellation(*outcome->error));
        QTRY_VERIFY(sawCancel->load());
        release.release();
        // The worker holds a reference to the semaphore, so it must have ended before this
        // method's variables are destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }

    // A worker's captures are let go once, however the work ends, when the
    // awaiting coroutine follows the rule in Async.h and builds the task in a
    // statement of its own. Written inside the co_await statement instead,
    // the capturing lambda is destroyed twice by GCC 12 and this test fails.
    void workerCapturesAreReleasedOnce_data() {
        QTest::addColumn<bool>("workerFails");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("result") << false << false;
        QTest::newRow("worker failure") << true << false;
        QTest::newRow("cancellation") << false << true;
    }
    void workerCapturesAreReleasedOnce() {
        QFETCH(bool, workerFails);
        QFETCH(bool, cancelled);
        // Its use count tells how many copies of the capture are alive. The test's own copy counts
        // as one.
        const auto held = std::make_shared<QString>(QStringLiteral("captured"));
        CancelToken token;
        if (cancelled)
            token.cancel();
        qsizetype length = 0;
        auto job = [&]() -> QCoro::Task<> {
            auto work = Async::run(token, [held, workerFails] {
                if (workerFails)
                    throw Failure(QStringLiteral("Test"), 1, QStringLiteral("broke"));
                return held->size();
            });
            length = co_await std::move(work);
        };
        const auto outcome = start(job());
        QTRY_VERIFY(outcome->done);
        // The pool may let go of the captures a little after the result has arrived, so the count
        // is read only once the pool is idle.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(bool(outcome->error), workerFails || cancelled);
        // After a failure or a cancel the co_await throws before the assignment, so length keeps
        // its 0.
        QCOMPARE(length, workerFails || cancelled ? 0 : held->size());
        // A capture that is still held would give 2 or more, and one released twice would give
        // less than 1.
        QCOMPARE(held.use_count(), 1);
    }

    void futureResultAndCancel() {
        auto outcome = std::make_shared<Outcome>();
        QString text;
        auto job = [&]() -> QCoro::Task<> {
            auto future = QtConcurrent::run([] { return QStringLiteral("done"); });
            text = co_await Async::future(std::move(future), CancelToken());
        };
        outcome = start(job());
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->error);
        QCOMPARE(text, QStringLiteral("done"));

        QSemaphore release;
        CancelToken token;
        // QtConcurrent::run() cannot interrupt a function that is already running, so the cancel
        // ends the wait alone. The function stays blocked until the semaphore is released below,
        // and the pool must be idle before the semaphore goes away.
        outcome = start(Async::future(QtConcurrent::run([&release] { release.acquire(); }), token));
        token.cancel();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error && ::isCancellation(*outcome->error));
        release.release();
        QThreadPool::globalInstance()->waitForDone();
    }

    void cancelRunsEachCallbackOnceAndDroppedOnesNever() {
        CancelToken token;
        int first = 0, dropped = 0, late = 0;
        // The returned object keeps the callback registered, so it needs a name although it is not
        // used again. Left unnamed, it would be destroyed at the end of the statement and the
        // callback dropped with it.
        const auto a = token.onCancel([&] { ++first; });
        {
            // Goes out of scope before the cancel, which must keep its callback from running.
            const auto b = token.onCancel([&] { ++dropped; });
        }
        token.cancel();
        // The second cancel must have no effect, so first stays at 1.
        token.cancel();
        const auto c = token.onCancel([&] { ++late; }); // runs at once
        QCOMPARE(first, 1);
        QCOMPARE(dropped, 0);
        QCOMPARE(late, 1);
        QVERIFY_THROWS_EXCEPTION(Failure, token.throwIfCancelled());
        // A copy takes over the cancelled state, so a token can be passed by value.
        CancelToken copy = token;
        QVERIFY(copy.isCancelled());
    }
};

QUILLORY_TEST_MAIN(TestAsync)
#include "tst_async.moc"

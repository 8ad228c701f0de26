/*
 * Offers the session's blocking calls as coroutines. Each method copies its arguments into a job,
 * and onWorker() runs it on the pool's single thread and brings the result or the exception back
 * through the application's event loop. The one thread is what keeps two requests from using the
 * session at the same time.
 */
#include "platform/clouddb/CloudDatabase.h"

#include "platform/async/Completion.h"
#include "platform/clouddb/PgSession.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

CloudDatabase::CloudDatabase(CloudAccount account)
    : m_account(std::move(account)), m_session(std::make_shared<PgSession>(m_account)),
      m_thread(std::make_unique<QThreadPool>()) {
    // One thread: requests run one after another on the one connection.
    m_thread->setMaxThreadCount(1);
    // The thread never expires when idle, so the session keeps being used from the same thread
    // between requests.
    m_thread->setExpiryTimeout(-1);
}

CloudDatabase::~CloudDatabase() {
    // The cancel comes before the wait, which blocks until the pool's jobs have ended. Jobs hold
    // their own reference to the session, and deliveries already posted do not refer to this
    // object.
    m_session->cancel();
    m_thread->waitForDone();
}

// The job is started before the first suspension, and no member is touched after it, so a caller
// may still be waiting when this object goes away.
template <typename R, typename F> QCoro::Task<R> CloudDatabase::onWorker(F work) {
    Async::Completion<R> done;
    m_thread->start([done, session = m_session, work = std::move(work)]() mutable {
        std::function<void()> deliver;
        try {
            if constexpr (std::is_void_v<R>) {
                work(*session);
                deliver = [done] { done.resolve(); };
            } else {
                // std::function needs a copyable callable, so the result sits behind a shared
                // pointer; the copies share it and it can still be moved out on delivery.
                auto value = std::make_shared<R>(work(*session));
                deliver = [done, value] { done.resolve(std::move(*value)); };
            }
        } catch (...) {
            // An exception must not escape into the thread pool, so it travels to the waiting side
            // like a result.
            deliver = [done, error = std::current_exception()] { done.fail(error); };
        }
        // Queued to the application object, so the completion is settled on that object's thread
        // and not on the worker. This needs its event loop to be running.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver),
                                  Qt::QueuedConnection);
    });
    co_return co_await done.wait();
}

QCoro::Task<AccountInfo> CloudDatabase::accountStatus() {
    auto job = onWorker<AccountInfo>([](PgSession &s) { return s.accountStatus(); });
    co_return co_await std::move(job);
}

QCoro::Task<> CloudDatabase::modifyRecordZones(QStringList saving, QStringList deleting) {
    auto job =
        onWorker<void>([saving, deleting](PgSession &s) { s.modifyZones(saving, deleting); });
    co_await std::move(job);
}

QCoro::Task<ModifyResults> CloudDatabase::modifyRecords(QList<CloudRecord> saving,
                                                        QList<RecordID> deleting, SavePolicy policy,
                                                        bool atomically) {
    // Captured by value because the job runs on another thread, on its own copies of the
    // arguments.
    auto job = onWorker<ModifyResults>([saving, deleting, policy, atomically](PgSession &s) {
        return s.modifyRecords(saving, deleting, policy, atomically);
    });
    // Taken before the wait: this object may be gone when the answer comes.
    const auto onConfirmed = m_onSavesConfirmed;
    ModifyResults results = co_await std::move(job);
    // Failed saves do not count: with tags 41 and 43 saved and a third record refused, the
    // callback gets 43. With no successful save it is not called, nor when the request throws,
    // since the await then leaves this function.
    qint64 highest = 0;
    for (const SaveResult &r : std::as_const(results.saved)) {
        if (r.record && !r.error)
            highest = std::max(highest, r.record->changeTag.toLongLong());
    }
    if (highest > 0 && onConfirmed)
        onConfirmed(highest);
    co_return results;
}

QCoro::Task<qint64> CloudDatabase::latestChange(QStringList zones) {
    auto job = onWorker<qint64>([zones](PgSession &s) { return s.latestChange(zones); });
    co_return co_await std::move(job);
}

QCoro::Task<QStringList> CloudDatabase::lostRecords(QString zone, QHash<QString, QString> seen) {
    auto job =
        onWorker<QStringList>([zone, seen](PgSession &s) { return s.lostRecords(zone, seen); });
    co_return co_await std::move(job);
}

void CloudDatabase::setOnSavesConfirmed(std::function<void(qint64)> onConfirmed) {
    // Applies to later modifyRecords() calls; one already waiting keeps the callback it copied.
    m_onSavesConfirmed = std::move(onConfirmed);
}

QCoro::Task<ZoneChanges> CloudDatabase::recordZoneChanges(QString zone,
                                                          std::optional<QByteArray> token) {
    auto job =
        onWorker<ZoneChanges>([zone, token](PgSession &s) { return s.zoneChanges(zone, token); });
    co_return co_await std::move(job);
}

QCoro::Task<QByteArray> CloudDatabase::tokenPastOwnSaves(QString zone, QByteArray token,
                                                         QList<CloudRecord> own,
                                                         QList<RecordID> ownDeletions) {
    // The whole comparison is one job, so no other request from this object runs on the session in
    // the middle of it.
    auto job = onWorker<QByteArray>([zone, token, own, ownDeletions](PgSession &s) {
        return s.tokenPastOwnSaves(zone, token, own, ownDeletions);
    });
    co_return co_await std::move(job);
}

QCoro::Task<QList<RecordResult>> CloudDatabase::records(QList<RecordID> ids) {
    auto job = onWorker<QList<RecordResult>>([ids](PgSession &s) { return s.fetchRecords(ids); });
    co_return co_await std::move(job);
}

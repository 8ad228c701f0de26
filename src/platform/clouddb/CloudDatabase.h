#pragma once

#include "platform/clouddb/CloudAccount.h"
#include "platform/clouddb/CloudResults.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class PgSession;
class QThreadPool;

// The user's private cloud database on a PostgreSQL server (see
// packaging/clouddb/schema.sql): zones of records with typed fields and file
// assets, batched saves and deletions, a zone's changes since a change
// token, and records fetched by name. Its requests are awaited on the main
// thread; the database work runs on a thread of its own, one request after
// another, so the main thread never waits for the server. Failures are
// thrown as CloudError.
class CloudDatabase {
public:
    explicit CloudDatabase(CloudAccount account = {});
    // Ends the request under way; its awaiter then sees a network failure.
    ~CloudDatabase();
    CloudDatabase(const CloudDatabase &) = delete;
    CloudDatabase &operator=(const CloudDatabase &) = delete;

    const CloudAccount &account() const { return m_account; }

    // NoAccount when no connection service names the account; throws
    // NotAuthenticated when the server refuses the login and
    // NetworkUnavailable when it cannot be reached.
    QCoro::Task<AccountInfo> accountStatus();

    // Creates zones (one already there stays as it is) and deletes zones
    // with everything in them, in one transaction.
    QCoro::Task<> modifyRecordZones(QStringList saving, QStringList deleting);

    // Saves and deletes records. Atomically: all of it or, when one item
    // fails, nothing (the other items then report BatchRequestFailed).
    // Otherwise each item on its own. Deleting a record that is not there
    // reports UnknownItem for it and does not fail the rest.
    QCoro::Task<ModifyResults> modifyRecords(QList<CloudRecord> saving, QList<RecordID> deleting,
                                             SavePolicy policy, bool atomically);

    // One page of the zone's changes after token (from the beginning when
    // there is none): saved records with their assets downloaded, and
    // deletions. Throws ChangeTokenExpired for a token of another
    // incarnation of the zone.
    QCoro::Task<ZoneChanges> recordZoneChanges(QString zone, std::optional<QByteArray> token);

    // The records by name, with their assets downloaded; UnknownItem for
    // one that does not exist.
    QCoro::Task<QList<RecordResult>> records(QList<RecordID> ids);

    // The zone's token moved past the changes that are the given saves
    // (records as modifyRecords returned them) and deletions, up to the
    // first change that is not one of them; the token as it is when it
    // belongs to another incarnation of the zone. So a reader does not
    // fetch back its own saves and deletions.
    QCoro::Task<QByteArray> tokenPastOwnSaves(QString zone, QByteArray token,
                                              QList<CloudRecord> own,
                                              QList<RecordID> ownDeletions = {});

    // The highest change number among the zones' records and deletions (0
    // when there are none). It never goes down while the server keeps what
    // it confirmed, since every change takes a higher number than all
    // before it; only a server that lost confirmed changes (a crash that
    // dropped its last writes, a restore from an older backup) or a removed
    // zone shows less than it once did.
    QCoro::Task<qint64> latestChange(QStringList zones);

    // Of the records named (record name -> the change tag this device last
    // saved or received of it; empty for any version), those the zone does
    // not hold, or holds only in an older version, and that no deletion
    // mark says were deleted: what the server lost (a restore from an older
    // backup, rows removed by hand). Only the names go back.
    QCoro::Task<QStringList> lostRecords(QString zone, QHash<QString, QString> seen);

    // Called on the main thread with the highest change number among the
    // records a save confirmed, after each modifyRecords that saved some.
    void setOnSavesConfirmed(std::function<void(qint64)> onConfirmed);

private:
    template <typename R, typename F> QCoro::Task<R> onWorker(F work);

    std::function<void(qint64)> m_onSavesConfirmed;

    CloudAccount m_account;
    std::shared_ptr<PgSession> m_session;
    std::unique_ptr<QThreadPool> m_thread;
};

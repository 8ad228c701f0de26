#pragma once

#include "platform/clouddb/CloudAccount.h"
#include "platform/clouddb/CloudResults.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <functional>
#include <optional>

struct pg_conn;
struct pg_cancel;

// The database's side of the cloud layer: one libpq connection and the SQL
// of every request. Every call blocks, so it lives on the database's own
// worker thread (CloudDatabase) and never on the main thread; cancel() is
// the one call another thread may make. A lost connection is made again at
// the next request.
class PgSession {
public:
    static constexpr int defaultPageSize = 200;
    static constexpr qint64 chunkSize = 2 * 1024 * 1024;

    explicit PgSession(CloudAccount account);
    ~PgSession();
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    AccountInfo accountStatus();
    void modifyZones(const QStringList &saving, const QStringList &deleting);
    ModifyResults modifyRecords(const QList<CloudRecord> &saving, const QList<RecordID> &deleting,
                                SavePolicy policy, bool atomically);
    ZoneChanges zoneChanges(const QString &zone, const std::optional<QByteArray> &token,
                            int pageSize = defaultPageSize);
    QList<RecordResult> fetchRecords(const QList<RecordID> &ids);
    QByteArray tokenPastOwnSaves(const QString &zone, const QByteArray &token,
                                 const QList<CloudRecord> &own,
                                 const QList<RecordID> &ownDeletions = {});
    qint64 latestChange(const QStringList &zones);
    QStringList lostRecords(const QString &zone, const QHash<QString, QString> &seen);

    // From any thread: ends the statement under way and makes every later
    // call fail at once.
    void cancel();

private:
    class Result;
    class Pipeline;
    struct ParamArrays;
    struct Param {
        QByteArray value;
        bool binary = false;
        bool null = false;
    };

    // One statement for a step both ways of saving share: run at once
    // (sendNow), or queued in a pipeline whose answers, and so onRows, come
    // at its finish.
    using OnRows = std::function<void(const Result &)>;
    using Send =
        std::function<void(const char *sql, const QList<Param> &params, const OnRows &onRows)>;

    void connect();
    void disconnect();
    Result exec(const char *sql, const QList<Param> &params = {}, bool binaryResult = false);
    Send sendNow();
    [[noreturn]] void failStatement(const Result &result);
    // A statement could not be sent: the connection's own error.
    [[noreturn]] void failConnection();
    void rollbackQuietly();
    void checkStopping() const;

    // Zone name -> incarnation for the zones of the list that exist; locks
    // their rows when forUpdate.
    QHash<QString, qint64> lockZones(const QStringList &zones, bool forUpdate);
    void lockZones(const QStringList &zones, bool forUpdate, const Send &send,
                   QHash<QString, qint64> &found);
    // The zones of the list that their owner removed.
    void removedZones(const QStringList &zones, const Send &send, QSet<QString> &removed);
    CloudError missingZone(const QString &zone);
    // Stores the file at path as an asset of owner, chunk by chunk. Without
    // an id given the first statement's answer brings a new one, so send
    // must then run it at once.
    CloudFields::StoredAsset uploadAsset(const RecordID &owner, const QString &path,
                                         std::optional<qint64> id, const Send &send);
    // Fills item's error when the record was not there to delete.
    void deleteRecord(DeleteResult &item, const Send &send);
    void downloadAsset(const CloudFields::StoredAsset &asset, const QString &path);
    CloudRecord readRecord(const RecordID &id, const QString &type, const QByteArray &fieldsJson,
                           qint64 changeSeq, std::shared_ptr<const void> &downloads,
                           QString &downloadDir);
    SaveResult saveOne(const CloudRecord &record, SavePolicy policy);
    // An atomic request whose saves replace every key: sent in two round
    // trips (the zones and asset numbers, then every statement at once)
    // rather than several per record. Fills results as modifyRecords does.
    void modifyAtomically(const QList<CloudRecord> &saving, const QList<RecordID> &deleting,
                          const QStringList &zones, ModifyResults &results);

    CloudAccount m_account;
    pg_conn *m_conn = nullptr;
    QMutex m_cancelLock;
    pg_cancel *m_cancel = nullptr;
    std::atomic<bool> m_stopping = false;
    // The statements a pipeline prepared on this connection, by their text,
    // and the number of names given out on it.
    QHash<QByteArray, QByteArray> m_prepared;
    int m_statementsNamed = 0;
};

/*
 * Runs the cloud database's requests against PostgreSQL over one libpq connection, which connect()
 * opens on demand and keeps for the next request. Work of several dependent statements runs in a
 * transaction that is committed at the end or rolled back before the error goes on. Statements run
 * one by one through exec() or queued in a Pipeline, and helpers that take a Send work with both.
 * Requests share the connection and its prepared statements, so they must not overlap. Only
 * cancel() is meant to interrupt one from outside, through m_stopping and the locked m_cancel.
 */
#include "platform/clouddb/PgSession.h"

#include "platform/clouddb/ChangeToken.h"
#include "platform/clouddb/CloudLog.h"
#include "platform/clouddb/Libpq.h"
#include "platform/clouddb/PgErrors.h"
#include "platform/clouddb/PrivateFolder.h"
#include "platform/files/RegularFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

using Libpq::api;

// A PGresult owned for the length of a scope.
class PgSession::Result {
public:
    // Takes ownership of whatever libpq returned, null included: PQclear ignores a null pointer,
    // so callers can wrap first and test get() afterwards.
    explicit Result(PGresult *result) : m_result(result) {}
    // The source is left with null, so the PGresult is cleared once.
    Result(Result &&other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    Result &operator=(Result &&) = delete;
    ~Result() { api().PQclear(m_result); }
    PGresult *get() const { return m_result; }
    int rows() const { return api().PQntuples(m_result); }
    // Copies by length rather than up to a zero byte, so binary columns come through whole. An SQL
    // NULL reads as empty bytes, which integer() turns into 0; isNull() tells the two apart.
    QByteArray bytes(int row, int column) const {
        return QByteArray(api().PQgetvalue(m_result, row, column),
                          api().PQgetlength(m_result, row, column));
    }
    QString text(int row, int column) const { return QString::fromUtf8(bytes(row, column)); }
    qint64 integer(int row, int column) const { return bytes(row, column).toLongLong(); }
    bool isNull(int row, int column) const { return api().PQgetisnull(m_result, row, column); }

private:
    PGresult *m_result;
};

// A statement's parameters as libpq takes them: three arrays side by side,
// valid while the parameters are.
struct PgSession::ParamArrays {
    // Stores pointers into the given parameters, so the list must stay alive and unchanged until
    // libpq has taken the arrays. A null pointer means SQL NULL. libpq uses the length for binary
    // values and reads text ones up to their zero byte.
    explicit ParamArrays(const QList<Param> &params) {
        for (const Param &p : params) {
            values.push_back(p.null ? nullptr : p.value.constData());
            lengths.push_back(int(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

// Statements sent one after another without waiting for their answers
// (libpq's pipeline mode), so a request costs one round trip rather than
// one per statement. The answers are taken in order by finish(); the first
// failure is thrown there, and the server skips every statement after it.
// Left unfinished (a failure while sending), the answers are read and
// dropped so the connection can be used again.
// Each statement is prepared once on its connection and named after that:
// a first sync sends the same few statements thousands of times, and
// parsing and planning each of them again held it up more than anything
// else.
class PgSession::Pipeline {
public:
    // libpq enters pipeline mode only on an idle connection, so the results of an earlier
    // statement must have been read to the end by now. When this throws, the destructor does not
    // run.
    explicit Pipeline(PgSession &session) : m_session(session) {
        session.checkStopping();
        if (!api().PQenterPipelineMode(session.m_conn))
            session.failConnection();
    }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;
    // This also runs while an exception unwinds the stack, so it must not throw: drain(false)
    // calls no row handlers and reports no failure.
    ~Pipeline() {
        if (!m_finished)
            drain(false);
    }

    void send(const char *sql, const QList<Param> &params = {}, OnRows onRows = {}) {
        m_session.checkStopping();
        // The SQL text itself is the key. Its first use on a connection queues a prepare and an
        // execute, which bring two answers; a later use queues the execute alone. Changing values
        // therefore belong in params, since a new text would mean a new prepared statement on the
        // server.
        const QByteArray text(sql);
        QByteArray name = m_session.m_prepared.value(text);
        if (name.isEmpty()) {
            // Taken as prepared from here on, as the server takes it for the
            // statements after it; a failed preparing is forgotten again
            // when its answer comes.
            name = "q" + QByteArray::number(++m_session.m_statementsNamed);
            if (!api().PQsendPrepare(m_session.m_conn, name.constData(), sql, int(params.size()),
                                     nullptr))
                m_session.failConnection();
            m_session.m_prepared.insert(text, name);
            // The prepare is answered separately and needs its own entry. Without it, the handlers
            // behind it would be given the answers of the wrong statements.
            m_answers.push_back({{}, text});
        }
        // libpq copies the values into its output buffer before the call returns, so neither the
        // arrays nor params have to live until the statement runs.
        const ParamArrays arrays(params);
        if (!api().PQsendQueryPrepared(m_session.m_conn, name.constData(), int(params.size()),
                                       arrays.values.data(), arrays.lengths.data(),
                                       arrays.formats.data(), 0))
            m_session.failConnection();
        // The handler runs in finish(), so everything it refers to must still exist then.
        m_answers.push_back({std::move(onRows), {}});
    }

    // Lets a helper queue its statements here without knowing about pipelines. The function points
    // to this object and must not outlive it.
    Send sender() {
        return [this](const char *sql, const QList<Param> &params, const OnRows &onRows) {
            send(sql, params, onRows);
        };
    }

    void finish() {
        // Set before draining: if drain(true) throws, the destructor must not try to read the same
        // answers again.
        m_finished = true;
        drain(true);
    }

private:
    // Reads every answer up to the sync point; hands rows on while nothing
    // failed. Throws the first failure when asked to.
    void drain(bool report) {
        PGconn *conn = m_session.m_conn;
        bool synced = false;
        std::optional<QByteArray> failedState;
        QString failedMessage;
        // The sync point closes the batch. After a failure the server skips ahead to it, and its
        // own answer shows that nothing sent before it is still due.
        if (conn && api().PQpipelineSync(conn)) {
            size_t next = 0;
            int idle = 0;
            while (!synced) {
                // A null result ends one statement's answer, so a first use reads as prepare,
                // null, execute, null, and the sync answer comes last.
                Result part(api().PQgetResult(conn));
                if (!part.get()) {
                    // The end of one statement's answer; a second in a row
                    // means nothing more is coming.
                    if (api().PQstatus(conn) != CONNECTION_OK || ++idle > 1)
                        break;
                    continue;
                }
                idle = 0;
                const ExecStatusType status = api().PQresultStatus(part.get());
                if (status == PGRES_PIPELINE_SYNC) {
                    synced = true;
                } else if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                    // next counts the answers in the order send() queued them, prepares included.
                    // After the first failure the handlers are no longer called, though reading
                    // goes on to the sync point.
                    const Answer *answer = next < m_answers.size() ? &m_answers[next] : nullptr;
                    if (report && !failedState && answer && answer->onRows)
                        answer->onRows(part);
                    ++next;
                } else {
                    // A prepare that failed or was skipped left no statement on the server.
                    // Forgetting its name makes the next send() prepare it again instead of
                    // executing something that does not exist.
                    if (next < m_answers.size() && !m_answers[next].prepared.isEmpty())
                        m_session.m_prepared.remove(m_answers[next].prepared);
                    // Statements skipped after a failure answer as aborted, which says nothing
                    // about the cause, so the first real failure is the one kept.
                    if (status != PGRES_PIPELINE_ABORTED && !failedState) {
                        const char *state = api().PQresultErrorField(part.get(), PG_DIAG_SQLSTATE);
                        failedState = QByteArray(state ? state : "");
                        failedMessage = QString::fromUtf8(api().PQresultErrorMessage(part.get()));
                    }
                    ++next;
                }
            }
        }
        // Without the sync answer it is unknown which results are still due, so the connection is
        // given up and the next connect() opens a new one. The message is copied first because
        // disconnect() frees the connection that holds it.
        if (!synced || !api().PQexitPipelineMode(conn)) {
            const QString message =
                QString::fromUtf8(conn ? api().PQerrorMessage(conn) : "no connection");
            m_session.disconnect();
            if (report) {
                // When the database is being closed, that is the reason to report, whatever error
                // the interrupted statement gave.
                m_session.checkStopping();
                throw PgErrors::statementFailure(failedState.value_or(QByteArray()),
                                                 failedState ? failedMessage : message, true);
            }
            return;
        }
        // The connection has left pipeline mode and can be used again, but a transaction begun in
        // the batch may still be open in its failed state; ending it is up to the caller.
        if (report && failedState) {
            m_session.checkStopping();
            throw PgErrors::statementFailure(*failedState, failedMessage,
                                             api().PQstatus(conn) != CONNECTION_OK);
        }
    }

    // What an answer is for: a statement's rows, or the preparing of the
    // statement of this text.
    struct Answer {
        OnRows onRows;
        QByteArray prepared;
    };

    PgSession &m_session;
    // In sending order, one entry for each answer expected before the sync point.
    std::vector<Answer> m_answers;
    bool m_finished = false;
};

namespace {

// The server's notices go to the log: libpq's own processor prints them to
// standard error, into the terminal of whoever runs the tool.
void logNotice(void *, const char *message) {
    qCInfo(cloudLog).noquote() << QString::fromUtf8(message).trimmed();
}

// A text array literal for a text[] parameter.
QByteArray textArray(const QStringList &items) {
    // Every item is quoted, so commas, braces, empty names and the word NULL stay plain text;
    // quotes and backslashes get a backslash. The items a"b and c become {"a\"b","c"}. Working on
    // single bytes is fine in UTF-8, where no part of a longer character equals either of those
    // two. An empty list gives {}, which = ANY matches with nothing.
    QByteArray out("{");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += '"';
        for (const char c : items[i].toUtf8()) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + '}';
}

QByteArray intArray(const QList<qint64> &items) {
    // The numbers 3 and 7 become {3,7}. An empty list gives {}, and NOT (asset_id = ANY('{}'))
    // then holds for all rows: a record that keeps no asset loses all its stored ones.
    QByteArray out("{");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(items[i]);
    }
    return out + '}';
}

QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

// Item failures that end only their own item; everything else fails the
// whole request.
bool isItemFailure(const CloudError &error) {
    // These failures concern the item alone, so the transaction can go on without it once its
    // savepoint is restored. A lost connection, a lock timeout or an unexpected SQL error would
    // meet the next item as well and is thrown on.
    switch (error.cloudCode()) {
    case CloudError::ServerRecordChanged:
    case CloudError::AssetFileNotFound:
    case CloudError::InvalidArguments:
    case CloudError::UnknownItem:
    case CloudError::ZoneNotFound:
    case CloudError::UserDeletedZone:
        return true;
    default:
        return false;
    }
}

// A record, its assets and a tombstone in its place, in one statement. No
// rows when the record was not there, and then nothing changes.
constexpr const char *deleteRecordSql =
    "WITH gone AS (DELETE FROM quillory.records WHERE owner = current_user "
    "AND zone_name = $1 AND record_name = $2 RETURNING record_type), "
    "assets AS (DELETE FROM quillory.assets WHERE owner = current_user "
    "AND zone_name = $1 AND record_name = $2 AND EXISTS (SELECT 1 FROM gone)), "
    "tombstone AS (INSERT INTO quillory.tombstones (zone_name, record_name, record_type) "
    "SELECT $1, $2, record_type FROM gone "
    "ON CONFLICT (owner, zone_name, record_name) DO UPDATE "
    "SET record_type = EXCLUDED.record_type, change_seq = nextval('quillory.change_seq')) "
    "SELECT record_type FROM gone";

// Duplicates stay in the list; lockZones() removes them before it locks.
QStringList zonesOf(const QList<CloudRecord> &saving, const QList<RecordID> &deleting) {
    QStringList zones;
    for (const CloudRecord &r : saving)
        zones.append(r.id.zone);
    for (const RecordID &id : deleting)
        zones.append(id.zone);
    return zones;
}

// modifyZones() leaves a mark in removed_zones for a zone it deletes, and removed holds the marks
// found. A zone without one is reported as not found.
CloudError zoneGone(const QString &zone, const QSet<QString> &removed) {
    return CloudError(
        removed.contains(zone) ? CloudError::UserDeletedZone : CloudError::ZoneNotFound, zone);
}

// A record's fields as stored, but for its assets: those need uploading
// first to be given their numbers.
QMap<QString, CloudFields::StoredValue> plainFields(const CloudRecord &record) {
    QMap<QString, CloudFields::StoredValue> fields;
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it) {
        // The asset case is dropped at compile time, because a StoredValue cannot be built from a
        // CloudAsset.
        std::visit(
            [&](const auto &value) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, CloudAsset>)
                    fields.insert(it.key(), CloudFields::StoredValue(value));
            },
            *it);
    }
    return fields;
}

// Nothing of an atomic request was kept: the failed item says why, every
// other one that it failed with the batch. Items count saves first.
void failBatch(ModifyResults &results, qsizetype failed, const CloudError &error) {
    // With three saves and two deletions, failed = 4 is the second deletion, as 3 + 1 = 4. Records
    // already filled in are reset, since the rollback undid those saves and their new change tags
    // do not exist on the server.
    for (qsizetype i = 0; i < results.saved.size(); ++i) {
        results.saved[i].record.reset();
        results.saved[i].error = i == failed ? error : CloudError(CloudError::BatchRequestFailed);
    }
    for (qsizetype i = 0; i < results.deleted.size(); ++i)
        results.deleted[i].error =
            results.saved.size() + i == failed ? error : CloudError(CloudError::BatchRequestFailed);
}

// Removes a folder of downloads when the last record using it goes.
class DownloadFolder {
public:
    explicit DownloadFolder(QString path) : m_path(std::move(path)) {}
    // A copy's destructor would delete the files while other records still refer to them, so the
    // object is shared through a pointer instead.
    DownloadFolder(const DownloadFolder &) = delete;
    DownloadFolder &operator=(const DownloadFolder &) = delete;
    ~DownloadFolder() { QDir(m_path).removeRecursively(); }

private:
    QString m_path;
};

} // namespace

// Opens nothing yet; the requests call connect() when they need the server.
PgSession::PgSession(CloudAccount account) : m_account(std::move(account)) {}

PgSession::~PgSession() {
    disconnect();
}

void PgSession::cancel() {
    // The flag is set first, so a request that is between two statements stops at its next
    // checkStopping() even if there is nothing to interrupt. No method here clears it: after
    // cancel() the session takes no further work.
    m_stopping = true;
    // Keeps disconnect() from freeing m_cancel while PQcancel is using it. PQcancel works on that
    // object alone and not on the connection, so it can be called while another thread waits for
    // an answer.
    QMutexLocker lock(&m_cancelLock);
    if (m_cancel) {
        char message[256];
        api().PQcancel(m_cancel, message, sizeof message);
    }
}

// Called before statements are sent and before errors are reported, so a request that cancel()
// ended fails with the same network failure wherever it was stopped.
void PgSession::checkStopping() const {
    if (m_stopping)
        throw CloudError(CloudError::NetworkFailure, QStringLiteral("the database was closed"));
}

void PgSession::disconnect() {
    {
        // m_cancel is freed and set to null under the lock, so a cancel() that comes later finds
        // nothing to interrupt. The block ends the lock before the connection itself is closed.
        QMutexLocker lock(&m_cancelLock);
        if (m_cancel)
            api().PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    if (m_conn)
        api().PQfinish(m_conn);
    m_conn = nullptr;
    // Prepared statements exist on their own connection only. Names kept past it would make the
    // next pipeline execute statements that the new connection does not have.
    m_prepared.clear();
    m_statementsNamed = 0;
}

void PgSession::connect() {
    checkStopping();
    // An open connection is reused only while no transaction is under way. One left in a
    // transaction or in the middle of a statement is replaced, so a request starts from a known
    // state.
    if (m_conn && api().PQstatus(m_conn) == CONNECTION_OK &&
        api().PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return;
    disconnect();
    const auto settings = m_account.settings();
    if (!settings)
        throw CloudError(CloudError::NotAuthenticated,
                         QStringLiteral("no connection service \"%1\"").arg(m_account.service));
    QString missing;
    // The library has to be loaded before the first call through api() that reaches libpq.
    // disconnect() above makes none while there is no connection yet.
    if (!Libpq::load(&missing))
        throw CloudError(CloudError::InternalError, missing);
    m_conn = api().PQconnectStart(CloudAccount::connectionString(*settings).constData());
    if (!m_conn)
        throw CloudError(CloudError::InternalError, QStringLiteral("out of memory"));
    api().PQsetNoticeProcessor(m_conn, logNotice, nullptr);
    // Polled in short steps, so that cancel() is noticed while a server
    // takes its time to answer. libpq keeps connect_timeout only when it
    // waits itself: here the loop keeps it, as libpq would (at least 2 s;
    // 0 waits for ever).
    int timeoutSeconds = 10;
    for (const auto &[key, value] : *settings) {
        if (key == QLatin1String("connect_timeout"))
            timeoutSeconds = value.toInt();
    }
    // A setting of 1 becomes 2000 ms and 15 becomes 15000 ms; a deadline of -1 does not expire.
    QDeadlineTimer deadline(timeoutSeconds > 0 ? std::max(timeoutSeconds, 2) * 1000 : -1);
    bool timedOut = false;
    // libpq asks that the first wait be for writing, as if PQconnectPoll had just returned that
    // state.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (api().PQstatus(m_conn) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        if (m_stopping)
            break;
        if (deadline.hasExpired()) {
            timedOut = true;
            break;
        }
        // The socket is asked for again on each turn, since libpq may change it while it tries
        // another address or another way to connect.
        pollfd fd{api().PQsocket(m_conn),
                  short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // Waiting at most 100 ms lets the loop look at m_stopping and the deadline about ten times
        // a second. Without a socket there is nothing to wait for, so PQconnectPoll is called at
        // once and decides how to go on. A wait broken by a signal is repeated.
        const int ready = fd.fd < 0 ? 1 : ::poll(&fd, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0)
            polling = api().PQconnectPoll(m_conn);
    }
    if (timedOut || api().PQstatus(m_conn) != CONNECTION_OK) {
        // The error is built before disconnect() because its text and the password question are
        // read from the connection. checkStopping() then comes before the throw, so an attempt
        // ended by cancel() is not reported as an unreachable server.
        const CloudError error =
            timedOut ? CloudError(CloudError::NetworkUnavailable, QStringLiteral("timeout expired"))
                     : PgErrors::connectFailure(QString::fromUtf8(api().PQerrorMessage(m_conn)),
                                                api().PQconnectionNeedsPassword(m_conn), *settings);
        disconnect();
        checkStopping();
        throw error;
    }
    {
        // From here on cancel() can interrupt a running statement; during the connecting above it
        // works through m_stopping alone.
        QMutexLocker lock(&m_cancelLock);
        m_cancel = api().PQgetCancel(m_conn);
    }
    // A zone held by another device's long save is "busy", not a hang.
    exec("SET lock_timeout = '30s'");
}

// Runs one statement and waits for its answer. Rows or plain success are returned, anything else
// is thrown by failStatement(). In an open transaction such a failure leaves PostgreSQL refusing
// further statements until a rollback, so callers with several statements catch and roll back.
PgSession::Result PgSession::exec(const char *sql, const QList<Param> &params, bool binaryResult) {
    checkStopping();
    const ParamArrays arrays(params);
    Result result(api().PQexecParams(m_conn, sql, int(params.size()), nullptr, arrays.values.data(),
                                     arrays.lengths.data(), arrays.formats.data(),
                                     binaryResult ? 1 : 0));
    // libpq returns null when it is out of memory or could not send the statement; this is treated
    // as a failure, and the message is then taken from the connection.
    const ExecStatusType status =
        result.get() ? api().PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        failStatement(result);
    return result;
}

PgSession::Send PgSession::sendNow() {
    // The counterpart of Pipeline::sender(): the statement runs at once and its handler has been
    // called when this returns. A helper may therefore use what the handler stored in its next
    // line, which it cannot do when its statements are queued.
    return [this](const char *sql, const QList<Param> &params, const OnRows &onRows) {
        const Result rows = exec(sql, params);
        if (onRows)
            onRows(rows);
    };
}

void PgSession::failStatement(const Result &result) {
    // The SQLSTATE, message and connection status are all read before disconnect() below frees the
    // connection. A missing SQLSTATE becomes an empty one, which statementFailure() takes for a
    // lost connection if the connection is broken.
    const char *state =
        result.get() ? api().PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(
        result.get() ? api().PQresultErrorMessage(result.get()) : api().PQerrorMessage(m_conn));
    const bool broken = api().PQstatus(m_conn) != CONNECTION_OK;
    CloudError error = PgErrors::statementFailure(QByteArray(state ? state : ""), message, broken);
    if (broken || m_stopping)
        disconnect();
    // A statement interrupted by cancel() fails with SQLSTATE 57014, which would read as an
    // unavailable service. The closing of the database is the real reason, so it replaces that
    // error.
    if (m_stopping)
        error = CloudError(CloudError::NetworkFailure, QStringLiteral("the database was closed"));
    throw error;
}

// For libpq calls that fail before the server has answered, so there is no SQLSTATE to go by. A
// broken connection gives a network failure and is dropped; otherwise libpq refused the call,
// which gives an internal error.
void PgSession::failConnection() {
    const bool broken = !m_conn || api().PQstatus(m_conn) != CONNECTION_OK;
    const CloudError error = PgErrors::statementFailure(
        {}, QString::fromUtf8(m_conn ? api().PQerrorMessage(m_conn) : "no connection"), broken);
    if (broken)
        disconnect();
    checkStopping();
    throw error;
}

// Runs in catch blocks, so it must not throw and hide the error being handled: it calls PQexec
// directly instead of exec() and drops the result. On a broken connection there is nothing to
// send, since the server rolls back when a session ends.
void PgSession::rollbackQuietly() {
    if (m_conn && api().PQstatus(m_conn) == CONNECTION_OK &&
        api().PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        api().PQclear(api().PQexec(m_conn, "ROLLBACK"));
}

QHash<QString, qint64> PgSession::lockZones(const QStringList &zones, bool forUpdate) {
    // This form runs the statement at once, so found is complete when it is returned. Zones that
    // do not exist are simply not in it.
    QHash<QString, qint64> found;
    lockZones(zones, forUpdate, sendNow(), found);
    return found;
}

void PgSession::lockZones(const QStringList &zones, bool forUpdate, const Send &send,
                          QHash<QString, qint64> &found) {
    // With forUpdate the zone rows stay locked until the transaction ends, so two saves to one
    // zone run one after the other and their change numbers become visible in rising order. Two
    // requests that name zones A and B in opposite orders both lock A first and so cannot block
    // each other. In a pipeline, found stays empty until finish().
    QStringList names = zones;
    names.removeDuplicates();
    names.sort(); // one lock order for every writer
    send(forUpdate ? "SELECT zone_name, incarnation FROM quillory.zones "
                     "WHERE owner = current_user AND zone_name = ANY($1) "
                     "ORDER BY zone_name FOR NO KEY UPDATE"
                   : "SELECT zone_name, incarnation FROM quillory.zones "
                     "WHERE owner = current_user AND zone_name = ANY($1)",
         {{textArray(names)}}, [&found](const Result &rows) {
             for (int i = 0; i < rows.rows(); ++i)
                 found.insert(rows.text(i, 0), rows.integer(i, 1));
         });
}

void PgSession::removedZones(const QStringList &zones, const Send &send, QSet<QString> &removed) {
    // Reads the deletion marks without locking, so order and duplicates do not matter here. As
    // with lockZones(), a queued call fills removed only in finish().
    send("SELECT zone_name FROM quillory.removed_zones "
         "WHERE owner = current_user AND zone_name = ANY($1)",
         {{textArray(zones)}}, [&removed](const Result &rows) {
             for (int i = 0; i < rows.rows(); ++i)
                 removed.insert(rows.text(i, 0));
         });
}

// Returns the error instead of throwing it, so that a batch can note it for one item. It runs a
// query of its own, so an open transaction must not have failed already.
CloudError PgSession::missingZone(const QString &zone) {
    QSet<QString> removed;
    removedZones({zone}, sendNow(), removed);
    return zoneGone(zone, removed);
}

AccountInfo PgSession::accountStatus() {
    // Without a connection service there is no server to ask, so this answers without connecting.
    // With one, a failure to connect is thrown and not turned into a status.
    if (!m_account.settings())
        return {AccountStatus::NoAccount, QString()};
    connect();
    const Result identity = exec("SELECT quillory.server_identity()");
    return {AccountStatus::Available, identity.text(0, 0)};
}

void PgSession::modifyZones(const QStringList &saving, const QStringList &deleting) {
    connect();
    try {
        exec("BEGIN");
        for (const QString &zone : saving) {
            // An existing zone keeps its row and with it its incarnation, so change tokens that
            // devices hold for it stay valid.
            exec("INSERT INTO quillory.zones (zone_name) VALUES ($1) ON CONFLICT DO NOTHING",
                 {{utf8(zone)}});
            // The mark of an earlier deletion goes, as it would no longer be true of the zone.
            exec("DELETE FROM quillory.removed_zones WHERE owner = current_user AND zone_name = $1",
                 {{utf8(zone)}});
        }
        for (const QString &zone : deleting) {
            const Result gone = exec("DELETE FROM quillory.zones "
                                     "WHERE owner = current_user AND zone_name = $1 RETURNING 1",
                                     {{utf8(zone)}});
            // RETURNING gives one row for a deleted zone. None means the zone was not there, and
            // throwing then also undoes the zones created and deleted before it in this call.
            if (!gone.rows())
                throw missingZone(zone);
            // The mark makes later requests for this zone fail with UserDeletedZone instead of
            // ZoneNotFound. Deleting a zone again renews the time of its mark.
            exec("INSERT INTO quillory.removed_zones (zone_name) VALUES ($1) "
                 "ON CONFLICT (owner, zone_name) DO UPDATE SET removed_at = now()",
                 {{utf8(zone)}});
        }
        exec("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

// Sends a file as an asset row and numbered chunks and returns what the record's field must hold.
// With no id the server picks one, which arrives through the handler of the first statement. A
// queued send must therefore bring an id, since its handler would run only after this function has
// returned.
CloudFields::StoredAsset PgSession::uploadAsset(const RecordID &owner, const QString &path,
                                                std::optional<qint64> id, const Send &send) {
    // Only a regular file, reached without following a link: a link planted
    // in the audio folder never sends what it points to.
    QFile file;
    const int fd = path.isEmpty() ? -1 : RegularFile::openForReading(path);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // The descriptor is closed here because file did not take it over. After a successful
        // open, AutoCloseHandle makes file close it on every way out.
        if (fd >= 0)
            ::close(fd);
        throw CloudError(CloudError::AssetFileNotFound, path);
    }
    // The size is fixed before reading and stored with the asset. Bytes added to the file later
    // are not sent, and a file that shrinks meanwhile ends in an error below, so the stored size
    // matches the chunks.
    const qint64 size = file.size();
    // Streamed in chunks: only the chunk being sent is in memory. The
    // asset's row goes in with its first chunk, one statement for the many
    // assets that fit in one chunk.
    qint64 done = 0;
    // An empty file still takes one turn, which stores its row and an empty chunk 0. A file of two
    // and a half chunks takes three turns, numbered 0, 1 and 2.
    for (int chunk = 0; done < size || chunk == 0; ++chunk) {
        // read() may return less than asked for; done grows by what was really read, so the next
        // chunk continues exactly there.
        const QByteArray data = file.read(std::min(chunkSize, size - done));
        if (data.isEmpty() && size > 0)
            throw CloudError(CloudError::AssetFileNotFound,
                             QStringLiteral("%1 ended early").arg(path));
        if (chunk == 0) {
            // A null first parameter makes coalesce draw a new asset number; a given id is used as
            // it is. The file's bytes go in binary form, so they need no escaping.
            send("WITH asset AS (INSERT INTO quillory.assets "
                 "(asset_id, zone_name, record_name, size) "
                 "VALUES (coalesce($1::bigint, nextval('quillory.asset_id')), $2, $3, $4) "
                 "RETURNING asset_id) "
                 "INSERT INTO quillory.asset_chunks (asset_id, chunk_no, data) "
                 "SELECT asset_id, 0, $5::bytea FROM asset RETURNING asset_id",
                 {{id ? QByteArray::number(*id) : QByteArray(), false, !id},
                  {utf8(owner.zone)},
                  {utf8(owner.name)},
                  {QByteArray::number(size)},
                  {data, true}},
                 id ? OnRows() : OnRows([&id](const Result &row) { id = row.integer(0, 0); }));
        } else {
            send("INSERT INTO quillory.asset_chunks (asset_id, chunk_no, data) VALUES ($1, $2, $3)",
                 {{QByteArray::number(id.value_or(0))}, {QByteArray::number(chunk)}, {data, true}},
                 {});
        }
        done += data.size();
    }
    return {id.value_or(0), size};
}

void PgSession::deleteRecord(DeleteResult &item, const Send &send) {
    // The outcome is written to item when the answer arrives, so item must outlive a queued send.
    // A missing record is noted and not thrown, which is why it does not undo an atomic request.
    send(deleteRecordSql, {{utf8(item.id.zone)}, {utf8(item.id.name)}},
         [&item](const Result &gone) {
             // Already gone: what was asked for holds, so the rest stands.
             if (!gone.rows())
                 item.error = CloudError(CloudError::UnknownItem, item.id.name);
         });
}

void PgSession::downloadAsset(const CloudFields::StoredAsset &asset, const QString &path) {
    QString error;
    // From here on the function must not leave before the close() below, so failures are collected
    // in failure and thrown at the end.
    const int fd = PrivateFolder::createFile(path, &error);
    if (fd < 0)
        throw CloudError(CloudError::InternalError, error);
    const QByteArray id = QByteArray::number(asset.id);
    const char *values[] = {id.constData()};
    // The last argument asks for binary results, so the data arrives as raw bytes and can be
    // written unchanged. Single-row mode has to be chosen right after sending, before the first
    // result is read; without it libpq would hold the whole asset in memory.
    bool ok =
        api().PQsendQueryParams(m_conn,
                                "SELECT data FROM quillory.asset_chunks "
                                "WHERE owner = current_user AND asset_id = $1 ORDER BY chunk_no",
                                1, nullptr, values, nullptr, nullptr, 1) &&
        api().PQsetSingleRowMode(m_conn);
    qint64 written = 0;
    std::optional<CloudError> failure;
    if (!ok)
        failure = PgErrors::statementFailure({}, QString::fromUtf8(api().PQerrorMessage(m_conn)),
                                             api().PQstatus(m_conn) != CONNECTION_OK);
    // Rows arrive one chunk at a time and go straight to the file; the
    // results are read to the end whatever happens, so the connection stays
    // usable.
    while (ok) {
        Result part(api().PQgetResult(m_conn));
        if (!part.get())
            break;
        const ExecStatusType status = api().PQresultStatus(part.get());
        if (status == PGRES_SINGLE_TUPLE) {
            const char *data = api().PQgetvalue(part.get(), 0, 0);
            qint64 left = api().PQgetlength(part.get(), 0, 0);
            // write() may take only part of the chunk, so the rest is tried again from where it
            // stopped. After a failure the remaining chunks are read but no longer written.
            while (left > 0 && !failure) {
                const ssize_t n = ::write(fd, data, size_t(left));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    failure = CloudError(CloudError::InternalError,
                                         QStringLiteral("cannot write %1").arg(path));
                    break;
                }
                data += n;
                left -= n;
                written += n;
            }
        } else if (status != PGRES_TUPLES_OK && !failure) {
            const char *state = api().PQresultErrorField(part.get(), PG_DIAG_SQLSTATE);
            failure = PgErrors::statementFailure(
                QByteArray(state ? state : ""),
                QString::fromUtf8(api().PQresultErrorMessage(part.get())),
                api().PQstatus(m_conn) != CONNECTION_OK);
        }
    }
    // Some file systems report a failed write only when the file is closed, so the result of
    // close() counts too.
    if (::close(fd) != 0 && !failure)
        failure =
            CloudError(CloudError::InternalError, QStringLiteral("cannot write %1").arg(path));
    // Missing chunks raise no SQL error: if 10 bytes are expected and chunks of 4 and 4 arrive,
    // only this comparison notices the loss.
    if (!failure && written != asset.size)
        failure = CloudError(CloudError::InternalError,
                             QStringLiteral("asset %1 is incomplete on the server").arg(asset.id));
    if (failure) {
        // A broken connection is dropped at once, so callers that check its status see that they
        // cannot go on.
        if (api().PQstatus(m_conn) != CONNECTION_OK)
            disconnect();
        throw *failure;
    }
}

CloudRecord PgSession::readRecord(const RecordID &id, const QString &type,
                                  const QByteArray &fieldsJson, qint64 changeSeq,
                                  std::shared_ptr<const void> &downloads, QString &downloadDir) {
    const auto stored = CloudFields::fromJson(QJsonDocument::fromJson(fieldsJson).object());
    // Callers turn this internal error into a result for this record, so one record in a form they
    // cannot read does not stop the others.
    if (!stored)
        throw CloudError(CloudError::InternalError,
                         QStringLiteral("record %1 has fields of an unknown form").arg(id.name));
    // The change tag is the change number as text: 42 becomes "42". saveOne() and lostRecords()
    // rely on that form.
    CloudRecord record{id, type, {}, QString::number(changeSeq), {}};
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        if (const auto *asset = std::get_if<CloudFields::StoredAsset>(&*it)) {
            // The folder is made for the first asset and handed back through the reference
            // parameters, so the later records of the request use it too. A request without assets
            // creates none.
            if (!downloads) {
                QString error;
                const auto dir = PrivateFolder::makeUnique(QStringLiteral("download"), &error);
                if (!dir)
                    throw CloudError(CloudError::InternalError, error);
                downloadDir = *dir;
                downloads = std::make_shared<DownloadFolder>(*dir);
            }
            // Asset numbers come from one sequence, so files of different records do not collide
            // in the shared folder.
            const QString path =
                downloadDir + QStringLiteral("/asset-%1").arg(QString::number(asset->id));
            downloadAsset(*asset, path);
            record.fields.insert(it.key(), CloudAsset{path});
        } else {
            std::visit(
                [&](const auto &value) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(value)>,
                                                  CloudFields::StoredAsset>)
                        record.fields.insert(it.key(), FieldValue(value));
                },
                *it);
        }
    }
    // The folder is removed when the last record that holds this pointer goes, so using one
    // record's files also keeps those of the others on disk.
    record.downloads = downloads;
    return record;
}

// Needs an open transaction, as it takes several statements and earlier ones must vanish if a
// later one fails. Depending on the policy it checks or reads the stored record, then makes sure
// of the row, uploads the assets and finally writes the fields under a new change number.
SaveResult PgSession::saveOne(const CloudRecord &record, SavePolicy policy) {
    const RecordID &id = record.id;
    if (id.name.isEmpty() || record.type.isEmpty())
        throw CloudError(CloudError::InvalidArguments, QStringLiteral("a record needs a name "
                                                                      "and a type"));
    // Saving every key needs nothing of the stored record: the row's own
    // insert below locks it, one round trip fewer for each record.
    QMap<QString, CloudFields::StoredValue> fields;
    if (policy != SavePolicy::AllKeys) {
        // FOR UPDATE holds the row until the transaction ends, so the version checked here is
        // still the one replaced below.
        const Result existing = exec("SELECT change_seq, fields FROM quillory.records "
                                     "WHERE owner = current_user AND zone_name = $1 "
                                     "AND record_name = $2 FOR UPDATE",
                                     {{utf8(id.zone)}, {utf8(id.name)}});
        // With the server at 42, a record carrying "40" is refused. If the server has no such
        // record, there is nothing to overwrite and the save goes ahead whatever tag it carries.
        if (policy == SavePolicy::IfServerRecordUnchanged && existing.rows() &&
            existing.text(0, 0) != record.changeTag)
            throw CloudError(CloudError::ServerRecordChanged, id.name);
        if (policy == SavePolicy::ChangedKeys && existing.rows()) {
            // The stored fields are the starting point, and the given ones are laid over them
            // further down.
            if (const auto kept =
                    CloudFields::fromJson(QJsonDocument::fromJson(existing.bytes(0, 1)).object()))
                fields = *kept;
        }
    }
    // The record's row comes first: its assets belong to it.
    const Result saved =
        exec("INSERT INTO quillory.records (zone_name, record_name, record_type, fields) "
             "VALUES ($1, $2, $3, '{}') ON CONFLICT (owner, zone_name, record_name) DO UPDATE "
             "SET record_type = EXCLUDED.record_type RETURNING change_seq",
             {{utf8(id.zone)}, {utf8(id.name)}, {utf8(record.type)}});
    Q_UNUSED(saved);
    // On equal keys the given values replace the stored ones. Assets are missing from this step,
    // as their numbers exist only after the upload.
    fields.insert(plainFields(record));
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it) {
        // Each asset field is uploaded under a new number, even when the file is the same as
        // before; the older copy becomes stale and is deleted below.
        if (const auto *asset = std::get_if<CloudAsset>(&*it))
            fields.insert(it.key(), uploadAsset(id, asset->fileURL, std::nullopt, sendNow()));
    }
    // Collected from the merged fields, so assets kept by ChangedKeys count as well. If the record
    // holds 7 and 8 and the save replaces 7 with a new 9, the list is 8 and 9, and 7 is deleted.
    QList<qint64> keptAssets;
    for (const auto &value : std::as_const(fields)) {
        if (const auto *a = std::get_if<CloudFields::StoredAsset>(&value))
            keptAssets.append(a->id);
    }
    const QByteArray json =
        QJsonDocument(CloudFields::toJson(fields)).toJson(QJsonDocument::Compact);
    // The fields, the assets no field holds any more and a tombstone of an
    // earlier deletion, in one statement: they touch separate tables.
    const Result updated =
        exec("WITH stale_assets AS (DELETE FROM quillory.assets WHERE owner = current_user "
             "AND zone_name = $1 AND record_name = $2 AND NOT (asset_id = ANY($4::bigint[]))), "
             "tombstone AS (DELETE FROM quillory.tombstones WHERE owner = current_user "
             "AND zone_name = $1 AND record_name = $2) "
             "UPDATE quillory.records SET fields = $3::jsonb, "
             "change_seq = nextval('quillory.change_seq'), modified_at = now() "
             "WHERE owner = current_user AND zone_name = $1 AND record_name = $2 "
             "RETURNING change_seq",
             {{utf8(id.zone)}, {utf8(id.name)}, {json}, {intArray(keptAssets)}});
    // The result is the record as it was given, with the new tag. Fields that ChangedKeys left in
    // place on the server are not added to it.
    CloudRecord result = record;
    result.changeTag = updated.text(0, 0);
    return {id, result, std::nullopt};
}

ModifyResults PgSession::modifyRecords(const QList<CloudRecord> &saving,
                                       const QList<RecordID> &deleting, SavePolicy policy,
                                       bool atomically) {
    // An entry for each item is made first, so results keep the request's order and a failed batch
    // can mark items that were never tried.
    ModifyResults results;
    for (const CloudRecord &r : saving)
        results.saved.append({r.id, std::nullopt, std::nullopt});
    for (const RecordID &id : deleting)
        results.deleted.append({id, std::nullopt});
    if (saving.isEmpty() && deleting.isEmpty())
        return results;
    connect();
    const QStringList zones = zonesOf(saving, deleting);

    // These requests depend on nothing stored in the records, so their statements can be written
    // in advance and sent as a pipeline. The other policies must see the stored record first, and
    // separate items need a decision after each one; both go one statement at a time below.
    if (atomically && (saving.isEmpty() || policy == SavePolicy::AllKeys)) {
        modifyAtomically(saving, deleting, zones, results);
        return results;
    }

    // The item that failed an atomic request, counting saves first.
    std::optional<std::pair<qsizetype, CloudError>> itemFailure;
    try {
        exec("BEGIN");
        // All zones are locked before the first item, not as items come up, so the common lock
        // order holds for the whole transaction.
        const QHash<QString, qint64> present = lockZones(zones, true);
        for (qsizetype i = 0; i < saving.size() && !itemFailure; ++i) {
            SaveResult &item = results.saved[i];
            const CloudRecord &record = saving[i];
            if (!present.contains(record.id.zone)) {
                item.error = missingZone(record.id.zone);
                if (atomically)
                    itemFailure.emplace(i, *item.error);
                continue;
            }
            // PostgreSQL refuses further statements after an error within a transaction. The
            // savepoint limits the damage to this item, so the items saved before it survive.
            if (!atomically)
                exec("SAVEPOINT item");
            try {
                item = saveOne(record, policy);
                if (!atomically)
                    exec("RELEASE SAVEPOINT item");
            } catch (const CloudError &error) {
                // Other failures end the whole request, even when items are handled separately:
                // the outer handler rolls back and nothing is kept.
                if (!isItemFailure(error))
                    throw;
                // In an atomic request the first failed item ends both loops. Otherwise the item's
                // own statements are undone, including chunks already uploaded, and the next item
                // starts afresh.
                item.record.reset();
                item.error = error;
                if (atomically)
                    itemFailure.emplace(i, error);
                else
                    exec("ROLLBACK TO SAVEPOINT item");
            }
        }
        for (qsizetype i = 0; i < results.deleted.size() && !itemFailure; ++i) {
            DeleteResult &item = results.deleted[i];
            if (!present.contains(item.id.zone)) {
                item.error = missingZone(item.id.zone);
                if (atomically)
                    itemFailure.emplace(saving.size() + i, *item.error);
                continue;
            }
            // Deletions need no savepoint: a record that is not there is a normal answer, and a
            // failing statement ends the request.
            deleteRecord(item, sendNow());
        }
        if (itemFailure) {
            // The rollback comes before the results are marked, so they describe what the server
            // then holds: nothing of this batch.
            rollbackQuietly();
            failBatch(results, itemFailure->first, itemFailure->second);
            return results;
        }
        exec("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    return results;
}

// Does an atomic batch in two pipelines. The first opens the transaction and fetches what the
// second depends on; the second sends the items and the commit. Errors of a single item go into
// results, while others are thrown.
void PgSession::modifyAtomically(const QList<CloudRecord> &saving, const QList<RecordID> &deleting,
                                 const QStringList &zones, ModifyResults &results) {
    // Counted in advance so that all numbers come with one query: two records with one and two
    // assets ask for three.
    qsizetype assetCount = 0;
    for (const CloudRecord &r : saving) {
        for (const FieldValue &value : r.fields)
            assetCount += std::holds_alternative<CloudAsset>(value) ? 1 : 0;
    }

    std::optional<std::pair<qsizetype, CloudError>> itemFailure;
    try {
        // First round trip: the transaction, the zones locked, and numbers
        // for the new assets, so that every later statement is known.
        QHash<QString, qint64> present;
        QSet<QString> removed;
        QList<qint64> assetIds;
        {
            Pipeline first(*this);
            first.send("BEGIN");
            lockZones(zones, true, first.sender(), present);
            removedZones(zones, first.sender(), removed);
            if (assetCount > 0)
                first.send("SELECT nextval('quillory.asset_id') FROM generate_series(1, $1)",
                           {{QByteArray::number(assetCount)}}, [&](const Result &rows) {
                               for (int i = 0; i < rows.rows(); ++i)
                                   assetIds.append(rows.integer(i, 0));
                           });
            // Must happen before present, removed and assetIds are read, as they are filled by
            // handlers that run here. The block then ends this pipeline before the next one starts
            // on the same connection.
            first.finish();
        }

        // Second round trip: every statement, then the commit. An item
        // that fails on its own stops the sending; what was sent is then
        // answered, dropped and rolled back.
        Pipeline all(*this);
        const Send queue = all.sender();
        // Hands out the numbers in the order the fields are walked, the same fields that were
        // counted above, so there is one for each asset.
        qsizetype nextAsset = 0;
        for (qsizetype i = 0; i < saving.size() && !itemFailure; ++i) {
            const CloudRecord &record = saving[i];
            const RecordID &id = record.id;
            // Checked against the locked zones, so a zone found here cannot be deleted by another
            // session before the commit.
            if (!present.contains(id.zone)) {
                itemFailure.emplace(i, zoneGone(id.zone, removed));
                break;
            }
            if (id.name.isEmpty() || record.type.isEmpty()) {
                itemFailure.emplace(i, CloudError(CloudError::InvalidArguments,
                                                  QStringLiteral("a record needs a name "
                                                                 "and a type")));
                break;
            }
            // The fields are not merged with stored ones: under this policy the given record
            // replaces them entirely.
            QMap<QString, CloudFields::StoredValue> fields = plainFields(record);
            QList<qint64> keptAssets;
            try {
                for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it) {
                    if (const auto *asset = std::get_if<CloudAsset>(&*it)) {
                        // The number was drawn in advance because a queued statement's answer
                        // comes too late for the later chunks and the record's JSON. A file that
                        // cannot be read fails the item here, even if some of its chunks are
                        // already on their way.
                        const auto stored =
                            uploadAsset(id, asset->fileURL, assetIds.value(nextAsset++), queue);
                        fields.insert(it.key(), stored);
                        keptAssets.append(stored.id);
                    }
                }
            } catch (const CloudError &error) {
                if (!isItemFailure(error))
                    throw;
                itemFailure.emplace(i, error);
                break;
            }
            // The row, the assets it no longer holds and a tombstone of an
            // earlier deletion, in one statement.
            all.send("WITH stale_assets AS (DELETE FROM quillory.assets "
                     "WHERE owner = current_user AND zone_name = $1 AND record_name = $2 "
                     "AND NOT (asset_id = ANY($5::bigint[]))), "
                     "tombstone AS (DELETE FROM quillory.tombstones WHERE owner = current_user "
                     "AND zone_name = $1 AND record_name = $2) "
                     "INSERT INTO quillory.records (zone_name, record_name, record_type, fields) "
                     "VALUES ($1, $2, $3, $4::jsonb) "
                     "ON CONFLICT (owner, zone_name, record_name) DO UPDATE "
                     "SET record_type = EXCLUDED.record_type, fields = EXCLUDED.fields, "
                     "change_seq = nextval('quillory.change_seq'), modified_at = now() "
                     "RETURNING change_seq",
                     {{utf8(id.zone)},
                      {utf8(id.name)},
                      {utf8(record.type)},
                      {QJsonDocument(CloudFields::toJson(fields)).toJson(QJsonDocument::Compact)},
                      {intArray(keptAssets)}},
                     [&results, &record, i](const Result &row) {
                         // Runs in finish(), long after this loop turn, so i is captured by value,
                         // while record refers into saving, which outlives the pipeline.
                         CloudRecord saved = record;
                         saved.changeTag = row.text(0, 0);
                         results.saved[i] = {record.id, saved, std::nullopt};
                     });
        }
        for (qsizetype i = 0; i < deleting.size() && !itemFailure; ++i) {
            if (!present.contains(deleting[i].zone)) {
                // Deletions are numbered after the saves, the way failBatch() counts.
                itemFailure.emplace(saving.size() + i, zoneGone(deleting[i].zone, removed));
                break;
            }
            deleteRecord(results.deleted[i], queue);
        }
        // COMMIT is queued behind all items, and the server skips it if one of them failed, so a
        // partial batch cannot be committed.
        if (!itemFailure) {
            all.send("COMMIT");
            all.finish();
        }
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    if (!itemFailure)
        return;
    // The pipeline went out of scope with the try block, so its answers have been read and the
    // connection has left pipeline mode. ROLLBACK through PQexec would be refused before that.
    rollbackQuietly();
    failBatch(results, itemFailure->first, itemFailure->second);
}

ZoneChanges PgSession::zoneChanges(const QString &zone, const std::optional<QByteArray> &token,
                                   int pageSize) {
    connect();
    ZoneChanges page;
    try {
        // Repeatable read gives all statements one snapshot, so the zone's incarnation, the
        // changes and the chunks of their assets belong together even while another device saves.
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        const QHash<QString, qint64> present = lockZones({zone}, false);
        if (!present.contains(zone))
            throw missingZone(zone);
        const qint64 incarnation = present.value(zone);
        qint64 since = 0;
        if (token) {
            const auto parsed = ChangeToken::fromBytes(*token);
            // A zone that was deleted and created again has another incarnation, and numbers from
            // the old one say nothing about its content. The caller has to start again without a
            // token.
            if (!parsed || parsed->incarnation != incarnation)
                throw CloudError(CloudError::ChangeTokenExpired, zone);
            since = parsed->sequence;
        }
        const Result rows =
            exec("SELECT kind, record_name, record_type, fields::text, change_seq FROM ("
                 " SELECT 'r' AS kind, record_name, record_type, fields, change_seq"
                 " FROM quillory.records WHERE owner = current_user AND zone_name = $1"
                 " AND change_seq > $2"
                 " UNION ALL"
                 " SELECT 't', record_name, record_type, NULL, change_seq"
                 " FROM quillory.tombstones WHERE owner = current_user AND zone_name = $1"
                 " AND change_seq > $2) changes ORDER BY change_seq LIMIT $3",
                 {{utf8(zone)}, {QByteArray::number(since)}, {QByteArray::number(pageSize + 1)}});
        // One row more than a page is asked for, just to learn whether there are more: with a page
        // of 100, 101 rows mean that more is coming, and the extra row is left for the next page.
        const int count = std::min(rows.rows(), pageSize);
        page.moreComing = rows.rows() > pageSize;
        std::shared_ptr<const void> downloads;
        QString downloadDir;
        // With no changes the new token stands where the old one did.
        qint64 last = since;
        for (int i = 0; i < count; ++i) {
            const RecordID id{zone, rows.text(i, 1)};
            // Moved on before the record is read, so a record that turns out unreadable is
            // reported once and does not hold up the following pages.
            last = rows.integer(i, 4);
            if (rows.bytes(i, 0) == "t") {
                page.deletions.append({id, rows.text(i, 2)});
                continue;
            }
            try {
                page.modifications.append({id,
                                           readRecord(id, rows.text(i, 2), rows.bytes(i, 3), last,
                                                      downloads, downloadDir),
                                           std::nullopt});
            } catch (const CloudError &error) {
                // An internal error on a working connection is noted for this record and the page
                // goes on. Other errors, or a broken connection, end the request.
                if (error.cloudCode() != CloudError::InternalError ||
                    api().PQstatus(m_conn) != CONNECTION_OK)
                    throw;
                page.modifications.append({id, std::nullopt, error});
            }
        }
        exec("COMMIT");
        page.token = ChangeToken{incarnation, last}.toBytes();
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    return page;
}

// Walks the changes after the token in order and stops at the first foreign one. With the token at
// 10, own saves 11, 12 and 14 and another device's 13, the result is 12: going on to 14 would make
// the reader miss 13.
QByteArray PgSession::tokenPastOwnSaves(const QString &zone, const QByteArray &token,
                                        const QList<CloudRecord> &own,
                                        const QList<RecordID> &ownDeletions) {
    const auto parsed = ChangeToken::fromBytes(token);
    QHash<QString, QString> ownTags; // record name to the change tag of the save
    for (const CloudRecord &record : own) {
        if (record.id.zone == zone)
            ownTags.insert(record.id.name, record.changeTag);
    }
    // A record has one deletion mark at most, the latest: when it is one of
    // these names, the record is gone either way, as the caller asked.
    QSet<QString> deleted;
    for (const RecordID &id : ownDeletions) {
        if (id.zone == zone)
            deleted.insert(id.name);
    }
    // Without a readable token or anything of its own in this zone there is nothing to skip, so
    // the token goes back without asking the server.
    if (!parsed || (ownTags.isEmpty() && deleted.isEmpty()))
        return token;
    connect();
    qint64 last = parsed->sequence;
    try {
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        const QHash<QString, qint64> present = lockZones({zone}, false);
        // If the zone is gone or was created anew, the walk is skipped and the token comes back
        // with its old number, so zoneChanges() can report what happened.
        if (present.value(zone, -1) == parsed->incarnation) {
            // Names and numbers only, and no more rows than there are saves
            // and deletions: the first change that is not one of them ends
            // the walk.
            const Result rows =
                exec("SELECT kind, record_name, change_seq FROM ("
                     " SELECT 'r' AS kind, record_name, change_seq FROM quillory.records"
                     " WHERE owner = current_user AND zone_name = $1 AND change_seq > $2"
                     " UNION ALL"
                     " SELECT 't', record_name, change_seq FROM quillory.tombstones"
                     " WHERE owner = current_user AND zone_name = $1 AND change_seq > $2) changes"
                     " ORDER BY change_seq LIMIT $3",
                     {{utf8(zone)},
                      {QByteArray::number(parsed->sequence)},
                      {QByteArray::number(ownTags.size() + deleted.size() + 1)}});
            for (int i = 0; i < rows.rows(); ++i) {
                const QString name = rows.text(i, 1);
                if (rows.bytes(i, 0) == "t") {
                    if (!deleted.contains(name))
                        break;
                } else {
                    // The name alone is not enough: when another device has saved the record
                    // since, its change number differs from the tag, and the reader still has to
                    // fetch that version.
                    const auto tag = ownTags.constFind(name);
                    if (tag == ownTags.cend() || *tag != rows.text(i, 2))
                        break;
                }
                // Reached for own changes alone, so the number never passes a foreign one.
                last = rows.integer(i, 2);
            }
        }
        exec("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    return ChangeToken{parsed->incarnation, last}.toBytes();
}

qint64 PgSession::latestChange(const QStringList &zones) {
    connect();
    qint64 latest = 0;
    // The (owner, zone_name, change_seq) indexes answer each in one step.
    for (const QString &zone : zones) {
        // greatest() ignores NULL, so a zone with only records or only deletions still gives its
        // number; coalesce turns a zone with neither into 0.
        const Result row = exec("SELECT coalesce(greatest("
                                "(SELECT max(change_seq) FROM quillory.records"
                                " WHERE owner = current_user AND zone_name = $1),"
                                " (SELECT max(change_seq) FROM quillory.tombstones"
                                " WHERE owner = current_user AND zone_name = $1)), 0)",
                                {{utf8(zone)}});
        latest = std::max(latest, row.integer(0, 0));
    }
    return latest;
}

QStringList PgSession::lostRecords(const QString &zone, const QHash<QString, QString> &seen) {
    QStringList lost;
    if (seen.isEmpty())
        return lost;
    connect();
    // Two lists in step: unnest pairs the first name with the first tag and so on, so both must be
    // filled in the same turn.
    QStringList names;
    QList<qint64> tags;
    names.reserve(seen.size());
    tags.reserve(seen.size());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        names.append(it.key());
        // A server row counts as present when its number is at least the tag. For a tag of 42, a
        // row at 45 is fine and one at 40 is lost; an empty tag becomes 0, which any version
        // satisfies.
        tags.append(it.value().toLongLong()); // a change tag is a change number; none is 0
    }
    // The names go up and only the lost ones come back: a pass that finds
    // nothing lost receives next to nothing, however large the library.
    const Result rows =
        exec("SELECT m.name FROM unnest($2::text[], $3::bigint[]) AS m(name, tag) "
             "WHERE NOT EXISTS (SELECT 1 FROM quillory.records r WHERE r.owner = current_user "
             "AND r.zone_name = $1 AND r.record_name = m.name AND r.change_seq >= m.tag) "
             "AND NOT EXISTS (SELECT 1 FROM quillory.tombstones t WHERE t.owner = current_user "
             "AND t.zone_name = $1 AND t.record_name = m.name)",
             {{utf8(zone)}, {textArray(names)}, {intArray(tags)}});
    for (int i = 0; i < rows.rows(); ++i)
        lost.append(rows.text(i, 0));
    return lost;
}

QList<RecordResult> PgSession::fetchRecords(const QList<RecordID> &ids) {
    QList<RecordResult> results;
    if (ids.isEmpty())
        return results;
    connect();
    try {
        // As in zoneChanges(), one snapshot covers the records and their assets, so a save made
        // meanwhile cannot remove chunks that a record just read still points to.
        exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        QStringList zones;
        for (const RecordID &id : ids)
            zones.append(id.zone);
        // Reads without locking, as nothing is written here; it serves to tell a missing zone from
        // a missing record.
        const QHash<QString, qint64> present = lockZones(zones, false);
        // Shared by all records of this request, so there is at most one download folder.
        std::shared_ptr<const void> downloads;
        QString downloadDir;
        for (const RecordID &id : ids) {
            if (!present.contains(id.zone)) {
                // Missing zones and records become results in their own place, so the answers
                // follow the order of ids.
                results.append({id, std::nullopt, missingZone(id.zone)});
                continue;
            }
            const Result row = exec("SELECT record_type, fields::text, change_seq "
                                    "FROM quillory.records WHERE owner = current_user "
                                    "AND zone_name = $1 AND record_name = $2",
                                    {{utf8(id.zone)}, {utf8(id.name)}});
            if (!row.rows()) {
                results.append({id, std::nullopt, CloudError(CloudError::UnknownItem, id.name)});
                continue;
            }
            try {
                results.append({id,
                                readRecord(id, row.text(0, 0), row.bytes(0, 1), row.integer(0, 2),
                                           downloads, downloadDir),
                                std::nullopt});
            } catch (const CloudError &error) {
                // The same rule as for a page of changes: an internal error stays with its record
                // as long as the connection works.
                if (error.cloudCode() != CloudError::InternalError ||
                    api().PQstatus(m_conn) != CONNECTION_OK)
                    throw;
                results.append({id, std::nullopt, error});
            }
        }
        exec("COMMIT");
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    return results;
}

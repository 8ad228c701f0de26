/*
 * Runs whole sync passes against a real PostgreSQL server and checks what they leave in the store,
 * in the sync state and on the server. Tests build one or more Engine objects, each with its own
 * data folder, clock, store and sync; two engines on the same account act as two computers of one
 * user, and a plain CloudDatabase on that account changes the server behind their backs. The
 * server is shared, so tests that need data of their own ask for a new user, and settings are
 * cleared before each test. The tests of applying incoming documents and deletions need no server
 * and call the sync directly.
 */
#include "CloudDbServer.h"
#include "FileContents.h"
#include "ManualClock.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/clouddb/CloudDatabase.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudForm.h"
#include "sync/CloudLayout.h"
#include "sync/CloudSync.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QThreadPool>

#include <unistd.h>

namespace {

using Async::runToEnd;

// The expected messages are spelled out here instead of being taken from CloudSync, so a change of
// wording there shows up as a failed comparison.
const QString offline =
    QStringLiteral("Offline or the sync server is busy. Quillory will sync when it can.");
const QString signIn = QStringLiteral(
    "Set up the quillory connection service in ~/.pg_service.conf to sync your mind maps.");
// Expected both for the bare error code 9 and for a real login that the server refuses.
const QString wrongPassword =
    QStringLiteral("Check the password of the quillory connection service to sync your mind maps.");
// Expected for codes 26 and 28, and from a pass that finds the Maps zone gone. A zone error hidden
// inside a partial failure gives the general text instead.
const QString removed = QStringLiteral(
    "Your copy on the sync server was removed. Quillory will upload your mind maps again.");

// One computer of a user. The folder and the clock are declared first, so they are destroyed last
// and outlive the sync and the store that work with them.
struct Engine {
    // The default account names a service file that does not exist, so a pass of such an engine
    // ends with the signIn message. Tests that need a server pass an account of their own.
    explicit Engine(const CloudAccount &account = CloudAccount{
                        QStringLiteral("quillory"), QStringLiteral("/nonexistent/service")}) {
        sync = std::make_unique<CloudSync>(clock.factory(), true);
        sync->setAccount(account);
        store = std::make_unique<MindMapStore>(dir.path());
        // The sync gets a plain pointer; the store stays owned by the engine.
        sync->setStore(store.get());
    }
    // Drives one pass to its end and returns its message. No problem becomes an empty string, so
    // comparing the result with QString() checks for a pass without problems.
    QString syncOnce() {
        runToEnd(sync->syncOnce());
        return sync->problem().value_or(QString());
    }
    QTemporaryDir dir;
    ManualClock clock;
    std::unique_ptr<CloudSync> sync;
    std::unique_ptr<MindMapStore> store;
};

// The id is left as MindMapDocument makes it, and tests rely on it to tell documents apart. A
// larger secondsAgo makes an older document, which tests use to fix the order of a list.
MindMapDocument document(const QString &title, qint64 secondsAgo = 100) {
    MindMapDocument d;
    d.title = title;
    d.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    return d;
}

// Keeps the order of the list, so comparing two results checks the sorting as well as which
// documents are there.
QList<QUuid> ids(const QList<MindMapDocument> &documents) {
    QList<QUuid> result;
    for (const MindMapDocument &d : documents)
        result.append(d.id);
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the slot of the same name.
class TestSyncPass : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudDbServer> m_server;
    // Stands in for the user's runtime folder. Upload folders appear in its quillory subfolder,
    // and connectionFaultTexts also keeps its service file here.
    QTemporaryDir m_runtime;

private slots:
    // When this slot fails, Qt Test runs none of the tests, which is why they use m_server without
    // checking it again.
    void initTestCase() {
        usePrivateRuntimeDir(m_runtime);
        m_server = CloudDbServer::shared();
        QVERIFY2(m_server, "no cloud database server: run the tests through scripts/test");
    }
    // Runs before each test and each data row, so a sync switch or a last synced time stored by
    // one cannot affect the next.
    void init() { UserDefaults::shared().clear(); }

    // Codes are given as plain numbers and cast back to their enums in problemTexts, so
    // renumbering an enum value breaks a row here.
    void problemTexts_data() {
        QTest::addColumn<int>("kind"); // 0 sync problem, 1 cloud error, 2 other
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no account") << 0 << int(SyncProblem::NoAccount) << signIn;
        QTest::newRow("some failed")
            << 0 << int(SyncProblem::SomeFailed)
            << "Some mind maps couldn't be synced. Quillory will try again.";
        // Five codes share one text; the number goes into the row name, such as "busy 23", so that
        // a failure tells which one it was.
        for (int code : {3, 4, 6, 7, 23})
            QTest::newRow(qPrintable(QString(QStringLiteral("busy %1")).arg(code)))
                << 1 << code << offline;
        QTest::newRow("not authenticated") << 1 << 9 << wrongPassword;
        QTest::newRow("quota")
            << 1 << 25
            << "Your space on the sync server is full, so new mind maps can't be synced.";
        QTest::newRow("zone not found") << 1 << 26 << removed;
        QTest::newRow("zone deleted") << 1 << 28 << removed;
        // A code without a text of its own is shown as its number, here 14.
        QTest::newRow("other cloud error")
            << 1 << 14 << "Syncing didn't finish (14). Quillory will try again.";
        // The code column is not used for this kind: the text in brackets comes from the Failure's
        // own message.
        QTest::newRow("file error")
            << 2 << 0 << "Syncing didn't finish (disk full). Quillory will try again.";
    }
    void problemTexts() {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        // The kind decides which error type is built, since problemMessage has to recognise the
        // type it is handed before it can choose a text.
        if (kind == 0)
            QCOMPARE(CloudSync::problemMessage(SyncProblem(SyncProblem::Code(code))), text);
        else if (kind == 1)
            QCOMPARE(CloudSync::problemMessage(CloudError(CloudError::Code(code))), text);
        else
            QCOMPARE(CloudSync::problemMessage(
                         Failure(QStringLiteral("File"), 0, QStringLiteral("disk full"))),
                     text);
    }

    // A batch that touches several zones reports one partial failure with an error per record. One
    // record whose zone was deleted is enough for the whole to count as zone gone, even when
    // another record carries a different error.
    void zoneGoneAlsoInsideAPartialFailure() {
        QVERIFY(CloudSync::isZoneGone(CloudError(CloudError::ZoneNotFound)));
        QVERIFY(CloudSync::isZoneGone(CloudError(CloudError::UserDeletedZone)));
        QVERIFY(!CloudSync::isZoneGone(CloudError(CloudError::NetworkFailure)));
        QVERIFY(!CloudSync::isZoneGone(SyncProblem(SyncProblem::SomeFailed)));
        const CloudError partial =
            CloudError::partialFailure({{{QStringLiteral("Maps"), QStringLiteral("A")},
                                         CloudError(CloudError::BatchRequestFailed)},
                                        {{QStringLiteral("Audio"), QStringLiteral("a")},
                                         CloudError(CloudError::UserDeletedZone)}});
        QVERIFY(CloudSync::isZoneGone(partial));
        // The message does not look inside the failure: it shows code 2, that of the partial
        // failure itself, although isZoneGone is true for the same error.
        QCOMPARE(CloudSync::problemMessage(partial),
                 QStringLiteral("Syncing didn't finish (2). Quillory will try again."));
        // A partial failure without a zone error must not count, or an ordinary conflict over one
        // record would reset the whole sync state.
        QVERIFY(!CloudSync::isZoneGone(
            CloudError::partialFailure({{{QStringLiteral("Maps"), QStringLiteral("A")},
                                         CloudError(CloudError::ServerRecordChanged)}})));
    }

    // Without a usable account the pass has to end before it touches anything, even with a
    // document waiting to be uploaded.
    void noAccountChangesNothing() {
        Engine e;
        e.store->save(document(QStringLiteral("Kept here")));
        QCOMPARE(e.syncOnce(), signIn);
        QVERIFY(!e.sync->state().zonesCreated);
        // The backup comes before the zones are created, as failedBackupCreatesNoZones shows, so a
        // missing Backups folder means that the pass ended before either step.
        QVERIFY(!QFile::exists(e.dir.filePath(QStringLiteral("Backups"))));
        QVERIFY(!e.sync->lastSynced());
        QVERIFY(!e.sync->isSyncing());
    }

    // Each fault of the connection against the real server: settings that
    // can never work name what to check; only a server that does not answer
    // in time is taken for a passing outage.
    void connectionFaultTexts_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        // Ports and the user name are known only once the test runs, so the rows carry
        // placeholders that connectionFaultTexts fills in.
        const QString good =
            QStringLiteral("host=127.0.0.1\nport=%PORT%\ndbname=quillory\nuser=%USER%\n");
        QTest::newRow("wrong password")
            << good + QStringLiteral("password=not-this\n") << wrongPassword;
        QTest::newRow("closed port")
            << "host=127.0.0.1\nport=1\ndbname=quillory\nuser=%USER%\npassword=pw\n"
            << "Can't reach the sync server at 127.0.0.1, port 1. Check host and port of the "
               "quillory connection service.";
        // The top-level domain "invalid" is reserved and does not resolve, so this row fails at
        // the name lookup whatever the network.
        QTest::newRow("unknown host")
            << "host=nohost.invalid\nport=%PORT%\ndbname=quillory\nuser=%USER%\npassword=pw\n"
            << "Can't reach the sync server at nohost.invalid, port %PORT%. Check host and port "
               "of the quillory connection service.";
        QTest::newRow("missing database")
            << "host=127.0.0.1\nport=%PORT%\ndbname=nosuchdb\nuser=%USER%\npassword=pw\n"
            << "The sync server has no database \u201Cnosuchdb\u201D. Check dbname of the quillory "
               "connection service.";
        QTest::newRow("TLS asked of a server without it")
            << good + QStringLiteral("password=pw\nsslmode=verify-full\n")
            << "Can't connect securely to the sync server as sslmode=verify-full asks. Check "
               "sslmode of the quillory connection service.";
        // The port belongs to a listener that stays mute, so the connection opens but the login
        // never proceeds. connect_timeout=2 ends the wait after about two seconds.
        QTest::newRow("no answer in time")
            << "host=127.0.0.1\nport=%SILENT%\ndbname=quillory\nuser=%USER%\npassword=pw\n"
               "connect_timeout=2\n"
            << offline;
    }
    void connectionFaultTexts() {
        QFETCH(QString, service);
        QFETCH(QString, text);
        // Takes connections and never answers them.
        QTcpServer silent;
        // Without a port argument listen() takes a free one, which serverPort() then reports for
        // %SILENT%.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString user = m_server->newUser();
        // The expected text is filled in as well as the service, because the message for an
        // unknown host repeats the port.
        for (QString *t : {&service, &text})
            t->replace(QStringLiteral("%PORT%"), m_server->value("QUILLORY_PG_PORT"))
                .replace(QStringLiteral("%USER%"), user)
                .replace(QStringLiteral("%SILENT%"), QString::number(silent.serverPort()));
        const QString file = QDir(m_runtime.path()).filePath(QStringLiteral("fault.conf"));
        QFile conf(file);
        // The same file serves every row, so opening it has to drop what the row before wrote.
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The section name has to match the service name given to the account below, or the pass
        // would not find its settings.
        conf.write("[quillory]\n" + service.toUtf8());
        conf.close();
        Engine e(CloudAccount{QStringLiteral("quillory"), file});
        QCOMPARE(e.syncOnce(), text);
    }

    // What the server says besides its answers is logged, under a category
    // that is quiet unless asked for; nothing of it reaches the terminal.
    void serverNoticesGoToTheLog() {
        const QString user = m_server->newUser();
        // The trigger makes the server send a warning for each record this user writes. The user
        // name is part of the trigger and function names and of the WHEN condition, so writes of
        // other users on the shared server raise nothing.
        m_server->adminSql(
            QStringLiteral("CREATE FUNCTION public.warn_%1() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN RAISE WARNING 'terminating connection because of crash of "
                           "another server process'; RETURN NEW; END$$; "
                           "CREATE TRIGGER warn_%1 AFTER INSERT OR UPDATE ON quillory.records "
                           "FOR EACH ROW WHEN (current_user = '%1') "
                           "EXECUTE FUNCTION public.warn_%1()")
                .arg(user));
        // Removes the trigger on an early return too: a failed check leaves the function at once,
        // and the server goes on to serve the other tests.
        const auto drop = qScopeGuard([this, user] {
            m_server->adminSql(QStringLiteral("DROP TRIGGER warn_%1 ON quillory.records; "
                                              "DROP FUNCTION public.warn_%1()")
                                   .arg(user));
        });
        Engine e(m_server->account(user));

        // Quiet by default: standard error stays empty.
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // libpq by default prints notices straight to standard error, past Qt's message handler,
        // so the descriptor itself has to be redirected to see them.
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(captured.handle(), STDERR_FILENO);
        e.store->save(document(QStringLiteral("Noticed")));
        const QString problem = e.syncOnce();
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // Checked only after standard error is back in place, because a failing comparison returns
        // at once and would leave it pointing at the file.
        QCOMPARE(problem, QString());
        QVERIFY(!contents(captured.fileName()).contains("terminating"));

        // Asked for, the notice is in the log.
        static QMutex lock;
        // The list and its lock are static because a message handler is a plain function pointer:
        // the lambda passed for it cannot capture locals.
        static QStringList logged;
        QLoggingCategory::setFilterRules(QStringLiteral("quillory.clouddb.info=true"));
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &m) {
                // Qt calls the handler on whichever thread logs, so the list is guarded here and
                // again where the test reads it.
                QMutexLocker locked(&lock);
                if (QLatin1String(context.category) == QLatin1String("quillory.clouddb"))
                    logged.append(m);
            });
        const auto restore = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });
        // The trigger fires on a written record, so the second pass needs a new document to
        // produce a notice.
        e.store->save(document(QStringLiteral("Noticed again")));
        QCOMPARE(e.syncOnce(), QString());
        QMutexLocker locked(&lock);
        QVERIFY2(!logged.filter(QStringLiteral("terminating connection")).isEmpty(),
                 qPrintable(logged.join(u'\n')));
    }

    // Three requests, the first by setEnabled and two by syncNow while its pass runs, have to end
    // in two runs: the later two fold into a single repeat.
    void requestDuringAPassRunsItOnceMore() {
        Engine e(m_server->account(m_server->newUser()));
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        CloudSync &sync = *e.sync;
        QSignalSpy started(&sync, &CloudSync::passStarted);
        QSignalSpy ended(&sync, &CloudSync::passEnded);
        sync.setEnabled(true); // starts a pass
        QVERIFY(sync.isSyncing());
        runToEnd(sync.syncNow()); // returns at once, marked for one more run
        runToEnd(sync.syncNow());
        // Neither call ran a pass of its own; both returned while the first was still under way.
        QVERIFY(ended.isEmpty());
        QVERIFY(ended.wait(30000));
        // Two starts are already counted when the first passEnded arrives, so the signal marks the
        // end of the whole series and is not sent between the runs.
        QCOMPARE(started.count(), 2);
        QCOMPARE(sync.problem(), std::nullopt);
        // The time is kept in the settings too, and both places have to agree.
        QCOMPARE(UserDefaults::shared().value(QStringLiteral("iCloudLastSynced")).toDateTime(),
                 *sync.lastSynced());

        // After a failed pass a request made meanwhile is dropped.
        sync.setAccount(CloudAccount{QStringLiteral("quillory"), QStringLiteral("/nonexistent")});
        started.clear();
        ended.clear();
        sync.startSyncNow();
        runToEnd(sync.syncNow());
        QVERIFY(ended.wait(30000));
        // Only the failed run is counted. Had the request been kept, a second start would show
        // here.
        QCOMPARE(started.count(), 1);
        QCOMPARE(sync.problem(), signIn);
        // Switching off clears it.
        sync.setEnabled(false);
        QCOMPARE(sync.problem(), std::nullopt);
    }

    void periodicPassesUntilCancelled() {
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        // No account is set up, so each pass ends with a problem. The periodic loop has to go on
        // to its next wait all the same.
        Engine e;
        CloudSync &sync = *e.sync;
        QSignalSpy ended(&sync, &CloudSync::passEnded);
        CancelToken token;
        bool finished = false;
        // The lambda is kept in a variable because its coroutine reaches the captured references
        // through it, and so needs it alive whenever it resumes.
        auto loop = [&]() -> QCoro::Task<> {
            co_await sync.runPeriodicSync(token);
            finished = true;
        };
        loop();
        QTRY_COMPARE(ended.count(), 1);
        // Time may be moved only once the loop is waiting on the clock; an advance before that
        // would not count towards the wait.
        QTRY_COMPARE(e.clock.calls.size(), 1); // the 300 s wait
        // Checks the interval to the millisecond: after 299999 ms there is still one pass, and the
        // one further millisecond that makes 300000 starts the second.
        e.clock.advance(299999);
        QCOMPARE(ended.count(), 1);
        e.clock.advance(1);
        QTRY_COMPARE(ended.count(), 2);
        // The clock is not moved again, so the loop can finish only because cancelling ends the
        // wait itself.
        token.cancel();
        QTRY_VERIFY(finished);
    }

    void removedZoneResetsTheStateButKeepsQueuedDeletions() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine e(user);
        const MindMapDocument first = document(QStringLiteral("First"));
        e.store->save(first);
        QCOMPARE(e.syncOnce(), QString());
        CloudDatabase other(user);
        // Deletes the zone over a second connection, so the engine still believes in its zones and
        // its change token until its next pass.
        runToEnd(other.modifyRecordZones({}, {QStringLiteral("Maps")}));

        e.sync->recordDeletions({document(QStringLiteral("Deleted here"))});
        // The pass that finds the zone missing only resets the state and reports it. Creating the
        // zones again and uploading is left to the next pass.
        QCOMPARE(e.syncOnce(), removed);
        QVERIFY(!e.sync->state().zonesCreated);
        QVERIFY(e.sync->state().hashes.isEmpty());
        QVERIFY(!e.sync->state().tokenData);
        QCOMPARE(e.sync->pendingDeletions().size(), 1);
        // Read back from the file as well, so that the queued deletion would survive a restart
        // between the two passes.
        QCOMPARE(
            SyncState::load(e.sync->stateFilePath(), QStringLiteral("Production")).deletions.size(),
            1);

        QCOMPARE(e.syncOnce(), QString());
        QVERIFY(e.sync->state().zonesCreated);
        QVERIFY(e.sync->pendingDeletions().isEmpty()); // unknown on the server: done
        QCOMPARE(e.sync->lastCounts().pushed, 1);      // uploaded again
    }

    // Only the Audio zone is removed, so the error comes back for a single record within a batch
    // and not for the pass as a whole.
    void removedAudioZoneInsideABatchResets() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine e(user);
        QCOMPARE(e.syncOnce(), QString());
        CloudDatabase other(user);
        runToEnd(other.modifyRecordZones({}, {QStringLiteral("Audio")}));
        MindMapDocument d = document(QStringLiteral("With audio"));
        Recording r;
        r.audioFileName = QStringLiteral("take.m4a");
        d.recordings.append(r);
        // The file has to exist under the name the recording gives before the pass runs, so that
        // there is an audio record to send to the missing zone.
        QFile audio(e.store->audioDir() + QStringLiteral("/take.m4a"));
        audio.open(QIODevice::WriteOnly);
        audio.write("sound");
        audio.close();
        e.store->save(d);
        QCOMPARE(e.syncOnce(),
                 QStringLiteral("Syncing didn't finish (2). Quillory will try again."));
        // The state is reset although the message was the general one, and that lets the next pass
        // create the zone and send the audio.
        QVERIFY(!e.sync->state().zonesCreated);
        QCOMPARE(e.syncOnce(), QString());
        QVERIFY(e.sync->state().audio.contains(QStringLiteral("take.m4a")));
    }

    void failedBackupCreatesNoZones() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine e(user);
        // A plain file takes the place of the Backups folder, so nothing can be written below that
        // path and the backup fails.
        QFile blocker(e.dir.filePath(QStringLiteral("Backups")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(
            e.syncOnce(),
            QStringLiteral("Syncing didn't finish (Not a directory). Quillory will try again."));
        QVERIFY(!e.sync->state().zonesCreated);
        // Asks the server itself through a connection of its own, since the local flag alone would
        // not show a zone that was created before the failure.
        CloudDatabase look(user);
        try {
            runToEnd(look.recordZoneChanges(QStringLiteral("Maps"), std::nullopt));
            QFAIL("the zone was created");
        } catch (const CloudError &error) {
            QCOMPARE(error.cloudCode(), CloudError::ZoneNotFound);
        }
    }

    void anotherServerIsAnotherEnvironment() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine e(user);
        e.store->save(document(QStringLiteral("Here")));
        QCOMPARE(e.syncOnce(), QString());
        // A second server, apart from the shared one, to which the same engine with the same store
        // is then pointed.
        auto server = CloudDbServer::startPrivate();
        QVERIFY(server);
        e.sync->setAccount(server->account(server->newUser()));
        QCOMPARE(e.syncOnce(), QString());
        QCOMPARE(e.sync->lastCounts().pushed, 1); // nothing taken as known there
        // Compares with an empty optional, so this asks that the state names some server, not
        // which one.
        QVERIFY(e.sync->state().server != std::optional<QString>());
    }

    // The first column names a situation that the test builds; the second tells whether the
    // incoming version has to replace the local one.
    void applyingIncomingDocuments_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("applied");
        QTest::newRow("new here") << "none" << true;
        QTest::newRow("incoming in progress") << "incoming busy" << false;
        QTest::newRow("deleted for good here") << "queued" << false;
        QTest::newRow("same content") << "same" << false;
        QTest::newRow("local in progress") << "local busy" << false;
        // Nothing was changed here since the last exchange, so the incoming version wins although
        // its time is 50 seconds earlier. Times decide only when both sides changed.
        QTest::newRow("unchanged here, incoming older") << "exchanged" << true;
        QTest::newRow("both changed, local later") << "local later" << false;
        QTest::newRow("both changed, incoming later") << "incoming later" << true;
        // On equal times the incoming version is taken.
        QTest::newRow("both changed, same moment") << "same moment" << true;
        QTest::newRow("trashed elsewhere later") << "trashed" << true;
    }
    void applyingIncomingDocuments() {
        QFETCH(QString, setup);
        QFETCH(bool, applied);
        Engine e;
        MindMapDocument local = document(QStringLiteral("Local"), 100);
        // A copy keeps the id, so both are versions of the same document.
        MindMapDocument incoming = local;
        incoming.title = QStringLiteral("Incoming");
        if (setup == QStringLiteral("exchanged")) {
            // Applying stores the hash of the document, which is how a later call can tell that
            // the local version is unchanged. A document saved only through the store, as below,
            // has no such hash and counts as changed.
            QVERIFY(e.sync->applyRemoteDocument(local)); // known on both sides now
            incoming.updatedAt = local.updatedAt.addSecs(-50);
        } else if (setup != QStringLiteral("none")) {
            e.store->save(local);
        }
        if (setup == QStringLiteral("incoming busy"))
            incoming.state = ProcessingState::transcribing();
        if (setup == QStringLiteral("queued"))
            e.sync->recordDeletions({local});
        if (setup == QStringLiteral("same"))
            incoming = local;
        // Saved a second time after incoming was copied, so that just the local version is in
        // progress.
        if (setup == QStringLiteral("local busy")) {
            local.state = ProcessingState::summarizing();
            e.store->save(local);
        }
        if (setup == QStringLiteral("local later"))
            incoming.updatedAt = local.updatedAt.addSecs(-10);
        if (setup == QStringLiteral("incoming later"))
            incoming.updatedAt = local.updatedAt.addSecs(10);
        // updatedAt stays equal on both sides; the incoming version differs in its title and in a
        // deletedAt five seconds later.
        if (setup == QStringLiteral("trashed"))
            incoming.deletedAt = local.updatedAt.addSecs(5);
        QCOMPARE(e.sync->applyRemoteDocument(incoming), applied);
        const auto now = e.store->findDocument(local.id);
        if (applied) {
            QCOMPARE(*now, incoming);
            // A trashed document is still found by its id, but has to be listed in the trash.
            QCOMPARE(e.store->trash().size(), setup == QStringLiteral("trashed") ? 1 : 0);
        }
        // With equal content nothing is applied, yet the hash is stored, because both sides are
        // then known to agree.
        if (applied || setup == QStringLiteral("same"))
            QCOMPARE(e.sync->hashes().value(CloudForm::idText(local.id)),
                     CloudForm::documentHash(incoming));
        if (!applied && now && setup != QStringLiteral("same"))
            QCOMPARE(now->title, QStringLiteral("Local"));
    }

    // A deletion from elsewhere may remove only what is unchanged here since the last exchange. Of
    // the three documents the changed one and the one never exchanged have to stay.
    void deletionsFromElsewhere() {
        Engine e;
        const MindMapDocument exchanged = document(QStringLiteral("Exchanged"));
        QVERIFY(e.sync->applyRemoteDocument(exchanged));
        MindMapDocument changed = document(QStringLiteral("Changed"));
        Recording r;
        r.audioFileName = QStringLiteral("changed.m4a");
        changed.recordings.append(r);
        QVERIFY(e.sync->applyRemoteDocument(changed));
        // The time is left alone, so it is the changed content, not a later date, that protects
        // the document.
        changed.title = QStringLiteral("Changed here");
        e.store->save(changed);
        const MindMapDocument never = document(QStringLiteral("Never exchanged"));
        e.store->save(never);

        e.sync->applyRemoteDeletion(CloudForm::idText(exchanged.id));
        e.sync->applyRemoteDeletion(CloudForm::idText(changed.id));
        e.sync->applyRemoteDeletion(CloudForm::idText(never.id));
        // A name that is not an id has to be passed over without harm to the rest.
        e.sync->applyRemoteDeletion(QStringLiteral("not-a-uuid"));
        QVERIFY(!e.store->findDocument(exchanged.id));
        QVERIFY(e.store->findDocument(changed.id));
        QVERIFY(e.store->findDocument(never.id));
        // The hash goes along with the document, or the sync would still list it as exchanged.
        QVERIFY(!e.sync->hashes().contains(CloudForm::idText(exchanged.id)));
    }

    void aServerNeverDecidesWhereWeWrite() {
        const CloudAccount user = m_server->account(m_server->newUser());
        // An empty first pass creates the zones that the handwritten records go into.
        Engine a(user);
        QCOMPARE(a.syncOnce(), QString());
        // Records written by hand: one whose name is not its document's id,
        // one whose audio name leaves the audio folder, one that is fine.
        QTemporaryDir files;
        QList<CloudRecord> records;
        MindMapDocument misnamed = document(QStringLiteral("Misnamed"));
        MindMapDocument escaping = document(QStringLiteral("Escaping"));
        Recording r;
        r.audioFileName = QStringLiteral("../../outside.m4a");
        escaping.recordings.append(r);
        const MindMapDocument fine = document(QStringLiteral("Fine"));
        for (const MindMapDocument &d : {misnamed, escaping, fine})
            records.append(*CloudLayout::mapRecord(d, files.path()));
        // Gives the first record, the misnamed one, a fresh name, so that it no longer matches the
        // id inside its document.
        records[0].id.name = CloudForm::idText(QUuid::createUuid());
        CloudDatabase db(user);
        runToEnd(db.modifyRecords(records, {}, SavePolicy::AllKeys, true));

        Engine b(user);
        QCOMPARE(b.syncOnce(), QString());
        // The two bad records are passed over without a problem being reported, and neither keeps
        // the good one from arriving.
        QCOMPARE(b.store->maps().size(), 1);
        QVERIFY(b.store->findMap(fine.id));
    }

    // Records no computer of the user makes (a title of megabytes, a map of
    // more nodes than anyone draws) are passed over like any record that
    // cannot be applied; the others still arrive.
    void oversizedRecordsAreSkipped() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine a(user);
        QCOMPARE(a.syncOnce(), QString());
        QTemporaryDir files;
        MindMapDocument longTitle = document(QStringLiteral("x"));
        // One byte per character in UTF-8, so the title alone is 1024 bytes over the limit,
        // whatever the rest of the record adds.
        longTitle.title = QString(CloudSync::maxRecordBytes + 1024, QLatin1Char('t'));
        MindMapDocument manyNodes = document(QStringLiteral("Many nodes"));
        manyNodes.nodes.reserve(CloudSync::maxRecordNodes + 1);
        manyNodes.nodes.append(
            MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Root")});
        // The root is already in the list, so these children bring the map to maxRecordNodes + 1,
        // one more than is accepted.
        for (qsizetype i = 0; i < CloudSync::maxRecordNodes; ++i)
            manyNodes.nodes.append(
                MapNode{QString::number(i), QStringLiteral("root"), QStringLiteral("n")});
        const MindMapDocument fine = document(QStringLiteral("Fine"));
        QList<CloudRecord> records;
        for (const MindMapDocument &d : {longTitle, manyNodes, fine})
            records.append(*CloudLayout::mapRecord(d, files.path()));
        CloudDatabase db(user);
        runToEnd(db.modifyRecords(records, {}, SavePolicy::AllKeys, true));

        Engine b(user);
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.store->maps().size(), 1);
        QVERIFY(b.store->findMap(fine.id));
        // Unlike a document whose file could not be written, an oversized one would fail the same
        // way each time, so it is not kept for another try.
        QVERIFY(b.sync->state().retry.isEmpty()); // not asked for again
    }

    void documentsThatFailedToApplyComeAgain() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine a(user);
        const MindMapDocument note = document(QStringLiteral("Comes later"));
        a.store->save(note);
        QCOMPARE(a.syncOnce(), QString());

        Engine b(user);
        // Its documents folder cannot take files for now.
        const QString maps = b.store->mapsDir();
        QVERIFY(QDir(maps).removeRecursively());
        // A file in place of the folder makes each write below it fail with "Not a directory".
        QFile blocker(maps);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The pass says so, with the reason, rather than "synced".
        QCOMPARE(b.syncOnce(), QStringLiteral("Some mind maps couldn't be synced (Not a "
                                              "directory). Quillory will try again."));
        // The id is kept for the next pass and no hash is stored, so the document is not mistaken
        // for one that both sides have.
        QVERIFY(b.sync->state().retry.contains(CloudForm::idText(note.id)));
        QVERIFY(!b.sync->hashes().contains(CloudForm::idText(note.id)));

        QVERIFY(QFile::remove(maps));
        QVERIFY(QDir().mkpath(maps));
        QCOMPARE(b.syncOnce(), QString());
        QVERIFY(b.sync->state().retry.isEmpty());
        // Looks for the file itself, since the point of the failure was the write to disk.
        QVERIFY(QFile::exists(b.store->documentPath(note.id)));
        QCOMPARE(b.sync->hashes().value(CloudForm::idText(note.id)), CloudForm::documentHash(note));
    }

    // Pages of documents arrive in batches: every document in its place,
    // the lists changed once per batch rather than once per document. A
    // document whose file cannot be written part way through a batch is
    // neither in the store nor taken as exchanged, and arrives at the next
    // pass; the others of its batch are kept.
    void documentsArriveInBatches() {
        const CloudAccount user = m_server->account(m_server->newUser());
        Engine a(user);
        constexpr int count = 450; // more than two pages
        // In whole seconds, so the order here is the order there.
        const QDateTime now =
            QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        for (int i = 0; i < count; ++i) {
            MindMapDocument d = document(QStringLiteral("Note %1").arg(i));
            // Each document is one second older than the one before, which gives the list one
            // definite order to compare.
            d.updatedAt = now.addSecs(-10 - i);
            a.store->save(d);
        }
        QCOMPARE(a.syncOnce(), QString());

        Engine b(user);
        // One near the start and one well past the middle of the 450, so that the failures do not
        // sit side by side.
        const QList<MindMapDocument> blocked{a.store->maps().at(3), a.store->maps().at(300)};
        for (const MindMapDocument &d : blocked)
            QVERIFY(QDir().mkpath(b.store->documentPath(d.id))); // no file can replace it
        QSignalSpy mapsChanged(b.store.get(), &MindMapStore::mapsChanged);
        QCOMPARE(b.syncOnce(), QStringLiteral("Some mind maps couldn't be synced (Is a "
                                              "directory). Quillory will try again."));
        QCOMPARE(b.sync->lastCounts().pulled, count - 2);
        // Signalling once per document would give 448 changes; the bound is 450 / 4, so fewer than
        // 112 are accepted.
        QVERIFY2(mapsChanged.count() < count / 4, qPrintable(QString::number(mapsChanged.count())));
        QList<MindMapDocument> expected = a.store->maps();
        for (const MindMapDocument &d : blocked)
            expected.removeOne(d);
        QCOMPARE(ids(b.store->maps()), ids(expected));
        QCOMPARE(b.store->mapsModel()->count(), count - 2);
        // Each document that arrived has to count as exchanged, or the next pass would take it for
        // a local change.
        for (const MindMapDocument &d : std::as_const(b.store->maps()))
            QCOMPARE(b.sync->hashes().value(CloudForm::idText(d.id)), CloudForm::documentHash(d));
        for (const MindMapDocument &d : blocked) {
            QVERIFY(b.sync->state().retry.contains(CloudForm::idText(d.id)));
            QVERIFY(!b.sync->hashes().contains(CloudForm::idText(d.id)));
        }

        for (const MindMapDocument &d : blocked)
            QVERIFY(QDir(b.store->documentPath(d.id)).removeRecursively());
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(ids(b.store->maps()), ids(a.store->maps()));
        QVERIFY(b.sync->state().retry.isEmpty());
        // The documents just pulled must not be sent back as if they were new here.
        QCOMPARE(b.sync->lastCounts().pushed, 0);
        // A second store on the same folder reads the files afresh, which shows that they match
        // what the first one holds in memory.
        MindMapStore reloaded(b.dir.path());
        QCOMPARE(reloaded.maps(), b.store->maps());
    }

    void pushLeavesNoUploadFolder() {
        Engine e(m_server->account(m_server->newUser()));
        // The name is derived from the data folder's path, so the test can tell beforehand where
        // the pass will put its files.
        const QString folder = m_runtime.path() + QStringLiteral("/quillory/") +
                               CloudLayout::uploadFolderName(e.dir.path());
        e.store->save(document(QStringLiteral("One")));
        QCOMPARE(e.syncOnce(), QString());
        QVERIFY(!QFile::exists(folder));
        // A folder left by a pass cut short is taken over and removed.
        QDir().mkpath(folder);
        QFile stale(folder + QStringLiteral("/old.json"));
        stale.open(QIODevice::WriteOnly);
        stale.close();
        // A new document gives the pass something to upload, so that it really uses the folder
        // left behind.
        e.store->save(document(QStringLiteral("Two")));
        QCOMPARE(e.syncOnce(), QString());
        QVERIFY(!QFile::exists(folder));
    }

    // Two data folders syncing at the same time each upload from a folder
    // of their own: the first to finish removes only its own.
    void twoDataFoldersSyncingAtOnce() {
        // Two users, so the engines share nothing on the server; what they could disturb is each
        // other's files in the common runtime folder.
        Engine a(m_server->account(m_server->newUser()));
        Engine b(m_server->account(m_server->newUser()));
        QVERIFY(CloudLayout::uploadFolderName(a.dir.path()) !=
                CloudLayout::uploadFolderName(b.dir.path()));
        for (int i = 0; i < 120; ++i) {
            a.store->save(document(QStringLiteral("A %1").arg(i), 10 + i));
            b.store->save(document(QStringLiteral("B %1").arg(i), 10 + i));
        }
        // Both tasks are started before either is waited for. Running them one after the other
        // would not let the first to finish remove a folder the second still needs.
        auto first = a.sync->syncOnce();
        auto second = b.sync->syncOnce();
        runToEnd(std::move(first));
        runToEnd(std::move(second));
        QCOMPARE(a.sync->problem().value_or(QString()), QString());
        QCOMPARE(b.sync->problem().value_or(QString()), QString());
        QCOMPARE(a.sync->lastCounts().pushed, 120);
        QCOMPARE(b.sync->lastCounts().pushed, 120);
        QCOMPARE(QDir(m_runtime.path() + QStringLiteral("/quillory"))
                     .entryList({QStringLiteral("MindMapSync*")}, QDir::Dirs),
                 QStringList());
    }

    // A push refused while its next batch is being made ends only when that
    // batch is made: nothing of it is written into the upload folder that the
    // next pass makes again.
    void aFailedPushLeavesNothingWritingIntoTheUploadFolder() {
        Engine e(m_server->account(m_server->newUser()));
        // Creates the zones before the trigger exists, so that the later pass fails while pushing
        // documents and not while setting up.
        QCOMPARE(e.syncOnce(), QString());
        // A first batch of small documents (the newest go first), then large
        // ones, whose batch takes a while to make.
        for (int i = 0; i < 50; ++i)
            e.store->save(document(QStringLiteral("Small %1").arg(i), 10 + i));
        QString text;
        // 7919 shares no factor with 20000, so the text runs through 20000 different characters
        // before it repeats. Each takes three bytes in UTF-8, which makes 180000 bytes per
        // transcript and, with 60 documents of four recordings, some 43 MB in all.
        for (int k = 0; k < 60000; ++k)
            text.append(QChar(char16_t(0x4e00 + (k * 7919) % 20000)));
        for (int i = 0; i < 60; ++i) {
            MindMapDocument d = document(QStringLiteral("Large %1").arg(i), 1000 + i);
            for (int r = 0; r < 4; ++r) {
                Recording recording;
                // The number added runs from 0 to 239, so no two transcripts are equal.
                recording.transcript = text + QString::number(i * 4 + r);
                d.recordings.append(recording);
            }
            e.store->save(d);
        }
        // Refuses each new record in the Maps zone, whichever user writes it, so the first batch
        // already fails.
        m_server->adminSql(QStringLiteral(
            "CREATE FUNCTION public.refuse_maps() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN IF NEW.zone_name = 'Maps' THEN RAISE EXCEPTION 'refused'; END IF; "
            "RETURN NEW; END$$; "
            "CREATE TRIGGER refuse_maps BEFORE INSERT ON quillory.records "
            "FOR EACH ROW EXECUTE FUNCTION public.refuse_maps()"));
        // The refusal would hit the other users of the shared server too, so it has to go even
        // when a check below fails.
        const auto allow = qScopeGuard([this] {
            m_server->adminSql(QStringLiteral("DROP TRIGGER refuse_maps ON quillory.records; "
                                              "DROP FUNCTION public.refuse_maps()"));
        });
        QVERIFY(!e.syncOnce().isEmpty());
        const QString folder = m_runtime.path() + QStringLiteral("/quillory/") +
                               CloudLayout::uploadFolderName(e.dir.path());
        QVERIFY(!QFile::exists(folder));
        // Makes the folder again as the next pass would. Without it a late write would fail
        // unnoticed; with it the file would show up in the listing.
        QVERIFY(QDir().mkpath(folder));
        // Work still running in the thread pool gets to finish first, so that the empty listing is
        // not just a matter of looking too early.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        QVERIFY(QDir(folder).removeRecursively());
    }
};

// The class is declared in a source file and not in a header, so the code that moc generates for
// it has to be included below.
QUILLORY_TEST_MAIN(TestSyncPass)
#include "tst_syncpass.moc"

/*
 * Runs whole sync passes between data folders and a real cloud database server, and compares what
 * each side ends up with. A Computer joins a store to a sync engine on one folder; two of them
 * with the same account stand for two machines of one user, and changes travel only when a test
 * calls syncOnce on one and then on the other. Most tests use a shared server with a new user
 * each, while those that halt or alter the server start a private one. Further tests fill the
 * disk, kill the tool in mid-push or delete server rows, then check that later passes bring both
 * sides together.
 */
#include "CloudDbServer.h"
#include "FileContents.h"
#include "ManualClock.h"
#include "StoreSettle.h"
#include "TestMain.h"
#include "TestMount.h"
#include "ToolRun.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/clouddb/CloudDatabase.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudForm.h"
#include "sync/CloudSync.h"

#include <QRandomGenerator>

#include <csignal>
#include <sys/types.h>

namespace {

// One computer of the user: a data folder, its store and its sync engine.
struct Computer {
    // folder: the data folder, a new one when empty.
    explicit Computer(const CloudAccount &account, const QString &folder = QString()) {
        // The account is set before the store is attached. The clock is not moved by any test
        // here, so a pass that a save might ask for does not come due, and the calls of syncOnce
        // decide when data moves.
        sync = std::make_unique<CloudSync>(clock.factory(), true);
        sync->setAccount(account);
        store = std::make_unique<MindMapStore>(folder.isEmpty() ? dir.path() : folder);
        sync->setStore(store.get());
    }

    // One pass; the problem text, empty when it went through.
    QString syncOnce() {
        // Blocks until the pass is over, so the counts, the state and the problem read afterwards
        // belong to that pass.
        Async::runToEnd(sync->syncOnce());
        return sync->problem().value_or(QString());
    }

    // Makes and saves a note with a text recording, after an audio recording when bytes are given.
    // Thus recordings[0] is the audio exactly when there are two recordings. The returned document
    // is a copy; later edits start from what the store holds.
    MindMapDocument addNote(const QString &title, const QByteArray &audio = QByteArray()) {
        MindMapDocument d;
        d.title = title;
        // Dated 1000 s back, so that an edit stamped 10 or 100 s ago still counts as newer than
        // the note itself.
        d.updatedAt = d.createdAt = QDateTime::currentDateTimeUtc().addSecs(-1000);
        // Null and not merely empty: a default QByteArray means no audio recording at all.
        if (!audio.isNull()) {
            Recording r;
            // Named after the document's id, so notes made on different computers do not share a
            // file name.
            r.audioFileName = d.id.toString(QUuid::WithoutBraces) + QStringLiteral(".m4a");
            // Transcribed, so a relaunch finds nothing to repair.
            r.transcript = title;
            // The file is written and, at the end of this block, closed before the document that
            // names it is saved.
            QFile file(store->audioDir() + QLatin1Char('/') + r.audioFileName);
            file.open(QIODevice::WriteOnly);
            file.write(audio);
            d.recordings.append(r);
        }
        Recording text;
        text.transcript = title;
        text.isText = true;
        d.recordings.append(text);
        store->save(d);
        return d;
    }

    // Every document, live and trashed, by id text, as its cloud form.
    QMap<QString, QByteArray> documents() const {
        // The map is sorted by id, so two computers can be compared whatever order their stores
        // list documents in. Comparing the upload form as bytes covers the fields that are synced.
        QMap<QString, QByteArray> out;
        for (const auto &list : {store->maps(), store->trash()})
            for (const MindMapDocument &d : list)
                out.insert(CloudForm::idText(d.id), *CloudForm::uploadJSON(d));
        return out;
    }
    // Maps each file name to its bytes, so comparing two computers checks the contents of the
    // files as well as their names.
    QMap<QString, QByteArray> audio() const {
        QMap<QString, QByteArray> out;
        for (const QFileInfo &f : QDir(store->audioDir()).entryInfoList(QDir::Files))
            out.insert(f.fileName(), contents(f.filePath()));
        return out;
    }

    // Members are destroyed from the last to the first: the store goes before the sync engine it
    // is attached to, then the clock that engine runs on, and the folder last. Keep this order.
    QTemporaryDir dir;
    ManualClock clock;
    std::unique_ptr<CloudSync> sync;
    std::unique_ptr<MindMapStore> store;
};

// Works on its own copy; nothing is stored until the caller saves the result. A larger secondsAgo
// means an older edit.
MindMapDocument edited(MindMapDocument d, const QString &title, qint64 secondsAgo) {
    d.title = title;
    d.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    return d;
}

} // namespace

class TestSyncEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudDbServer> m_server;
    // The private runtime folder of this process. It is a member because the tool started by the
    // kill test is given the same one.
    QTemporaryDir m_runtime;

    // A new role for each call keeps the tests apart on the shared server, where rows are told
    // apart by their owner.
    CloudAccount newUser() { return m_server->account(m_server->newUser()); }

private slots:
    // When a check fails here QtTest runs none of the test functions, so they can use m_server
    // without looking at it again.
    void initTestCase() {
        usePrivateRuntimeDir(m_runtime);
        m_server = CloudDbServer::shared();
        QVERIFY2(m_server, "no cloud database server: run the tests through scripts/test");
    }
    // The defaults are shared by the whole process, so what one test leaves there would otherwise
    // reach the next.
    void init() { UserDefaults::shared().clear(); }

    void noteWithAudioReachesTheOtherComputer() {
        const CloudAccount user = newUser();
        Computer a(user);
        Computer b(user);
        const MindMapDocument note =
            a.addNote(QStringLiteral("Groceries"), QByteArray(300000, 'a'));
        QCOMPARE(a.syncOnce(), QString());
        // Counts documents, not files: the note and its audio file make 1.
        QCOMPARE(a.sync->lastCounts().pushed, 1);
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.sync->lastCounts().pulled, 1);
        QCOMPARE(b.documents(), a.documents());
        QCOMPARE(b.audio(), a.audio());
        QVERIFY(b.store->findMap(note.id));
        QVERIFY(b.sync->lastSynced());
        // What a pushed is not fetched back: its token is past it.
        QVERIFY(Async::runToEnd(CloudDatabase(user).recordZoneChanges(QStringLiteral("Maps"),
                                                                      a.sync->state().token()))
                    .modifications.isEmpty());
        // Nothing moves when nothing changed.
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.sync->lastCounts().pushed, 0);
        QCOMPARE(a.sync->lastCounts().pulled, 0);
        // The first sync backed up the documents of each computer.
        QVERIFY(QDir(a.dir.filePath(QStringLiteral("Backups")))
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .size() == 1);
    }

    // The times are seconds before now, so the smaller number is the later edit. In the last row
    // both are 50 and the rule for equal times decides.
    void editsOnBothSidesFollowTheConflictRule_data() {
        QTest::addColumn<qint64>("aSecondsAgo");
        QTest::addColumn<qint64>("bSecondsAgo");
        QTest::addColumn<QString>("winner");
        QTest::newRow("A's edit later") << qint64(10) << qint64(100) << "from A";
        QTest::newRow("B's edit later") << qint64(100) << qint64(10) << "from B";
        QTest::newRow("same moment: the incoming one") << qint64(50) << qint64(50) << "from A";
    }
    void editsOnBothSidesFollowTheConflictRule() {
        QFETCH(qint64, aSecondsAgo);
        QFETCH(qint64, bSecondsAgo);
        QFETCH(QString, winner);
        const CloudAccount user = newUser();
        Computer a(user);
        Computer b(user);
        const MindMapDocument note = a.addNote(QStringLiteral("Original"));
        // Both computers must hold the original before either edits it, or there would be no
        // common document to conflict over.
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(b.syncOnce(), QString());
        const QDateTime when = QDateTime::currentDateTimeUtc();
        MindMapDocument onA =
            edited(*a.store->findMap(note.id), QStringLiteral("from A"), aSecondsAgo);
        MindMapDocument onB =
            edited(*b.store->findMap(note.id), QStringLiteral("from B"), bSecondsAgo);
        // edited() reads the clock at each call, so the two stamps could differ by a few
        // milliseconds. Equal rows therefore get one shared moment.
        if (aSecondsAgo == bSecondsAgo)
            onA.updatedAt = onB.updatedAt = when.addSecs(-aSecondsAgo);
        a.store->save(onA);
        b.store->save(onB);
        // A pushes first, so its version is the incoming one when B syncs and B settles the
        // conflict. A's second pass then fetches B's version where that one won. With equal times
        // A's title stays, because B takes the incoming one.
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.store->findMap(note.id)->title, winner);
        QCOMPARE(b.store->findMap(note.id)->title, winner);
        QCOMPARE(a.documents(), b.documents());
    }

    void renameAndEmptiedTrashReachTheOtherSide() {
        const CloudAccount user = newUser();
        Computer a(user);
        Computer b(user);
        const MindMapDocument kept = a.addNote(QStringLiteral("Kept"), QByteArray(1000, 'k'));
        const MindMapDocument dropped = a.addNote(QStringLiteral("Dropped"), QByteArray(1000, 'd'));
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.audio().size(), 2);

        b.store->rename(kept.id, QStringLiteral("Renamed on B"));
        // A move to the Trash is an ordinary save with deletedAt set; emptyTrash then removes what
        // is there for good.
        MindMapDocument trashed = *a.store->findMap(dropped.id);
        trashed.deletedAt = QDateTime::currentDateTimeUtc();
        a.store->save(trashed);
        a.store->emptyTrash();
        // The Trash is emptied on workers, so the queued deletion is looked at only after they
        // have finished.
        Async::runToEnd(a.store->batchesSettled());
        QCOMPARE(a.sync->pendingDeletions().size(), 1);

        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.sync->lastCounts().deleted, 1);
        QVERIFY(a.sync->pendingDeletions().isEmpty());
        // A's own deletion does not come back to it.
        const ZoneChanges afterOwn = Async::runToEnd(
            CloudDatabase(user).recordZoneChanges(QStringLiteral("Maps"), a.sync->state().token()));
        QVERIFY(afterOwn.modifications.isEmpty());
        QVERIFY(afterOwn.deletions.isEmpty());
        // B's pass works both ways: it takes in A's deletion, with the audio file, and sends its
        // own rename, which A fetches at its next pass.
        QCOMPARE(b.syncOnce(), QString());
        QVERIFY(!b.store->findDocument(dropped.id));
        QCOMPARE(b.audio().size(), 1);
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.store->findMap(kept.id)->title, QStringLiteral("Renamed on B"));
        QCOMPARE(a.documents(), b.documents());
    }

    // A server that lost some rows without deletion marks (a restore from
    // an older backup) is filled again by the first pass after launch, and
    // a new computer then gets every document and file.
    void rowsTheServerLostAreSentAgain() {
        const QString role = m_server->newUser();
        const CloudAccount user = m_server->account(role);
        // Outlives the first Computer, so that the second one starts from the same documents and
        // the same saved sync state.
        QTemporaryDir folder;
        QList<MindMapDocument> notes;
        {
            // The block ends this store and engine before the relaunch opens the folder again.
            Computer a(user, folder.path());
            // Odd numbers get audio, so there are six documents and three files, for notes 1, 3
            // and 5.
            for (int i = 0; i < 6; ++i)
                notes.append(a.addNote(QStringLiteral("Note %1").arg(i),
                                       i % 2 ? QByteArray(800, char('a' + i)) : QByteArray()));
            QCOMPARE(a.syncOnce(), QString());
            QCOMPARE(a.sync->lastCounts().pushed, 6);
            // Nothing lost, nothing sent.
            QCOMPARE(a.syncOnce(), QString());
            QCOMPARE(a.sync->lastCounts().pushed, 0);
        }
        // The oldest rows go, so the server's latest change stays as it was.
        const auto gone = m_server->sql(
            QStringLiteral(
                "WITH maps AS (SELECT record_name FROM quillory.records WHERE owner = '%1' AND "
                "zone_name = 'Maps' ORDER BY change_seq LIMIT 2), audio AS (SELECT record_name "
                "FROM quillory.records WHERE owner = '%1' AND zone_name = 'Audio' ORDER BY "
                "change_seq LIMIT 1), gone AS (DELETE FROM quillory.records WHERE owner = '%1' "
                "AND ((zone_name = 'Maps' AND record_name IN (SELECT record_name FROM maps)) OR "
                "(zone_name = 'Audio' AND record_name IN (SELECT record_name FROM audio))) "
                "RETURNING record_name) SELECT string_agg(record_name, ' ') FROM gone")
                .arg(role));
        QVERIFY(gone);
        // Assets whose record is gone are removed as well, so the contents have to be uploaded
        // again and not only the records.
        m_server->adminSql(
            QStringLiteral("DELETE FROM quillory.assets a WHERE owner = '%1' AND NOT EXISTS "
                           "(SELECT 1 FROM quillory.records r WHERE r.owner = a.owner AND "
                           "r.zone_name = a.zone_name AND r.record_name = a.record_name)")
                .arg(role));
        const QStringList lost = gone->split(u' ');
        QCOMPARE(lost.size(), 3);
        // A set, because the lost file may belong to one of the lost documents: that document is
        // sent once. The count is therefore 2 or 3, depending on which rows went.
        QSet<QString> resent;
        for (const MindMapDocument &d : std::as_const(notes)) {
            if (lost.contains(CloudForm::idText(d.id)) ||
                (d.recordings.size() > 1 && lost.contains(d.recordings[0].audioFileName)))
                resent.insert(CloudForm::idText(d.id));
        }

        Computer relaunched(user, folder.path());
        QCOMPARE(relaunched.syncOnce(), QString());
        // The lost documents, and the one whose file was lost.
        QCOMPARE(relaunched.sync->lastCounts().pushed, int(resent.size()));
        QCOMPARE(relaunched.syncOnce(), QString());
        QCOMPARE(relaunched.sync->lastCounts().pushed, 0);

        // A computer with an empty folder has only the server to draw on, so it shows whether the
        // server is complete again.
        Computer fresh(user);
        QCOMPARE(fresh.syncOnce(), QString());
        QCOMPARE(fresh.documents(), relaunched.documents());
        QCOMPARE(fresh.audio(), relaunched.audio());
        QCOMPARE(fresh.audio().size(), 3);
    }

    // Emptying the Trash on a full disk: the deletion is queued on disk
    // before any file goes, or nothing goes and the reason is shown. A state
    // that cannot be written is reported and written at the next pass.
    void fullDiskNeverDropsAQueuedDeletion() {
        // Declared before the Computer, so the disk is unmounted after the store and the engine on
        // it are gone.
        const auto disk = TestMount::smallDisk(1024);
        QVERIFY(disk->isMounted());
        const QString data = disk->path() + QStringLiteral("/Quillory");
        const CloudAccount user = newUser();
        Computer a(user, data);
        const MindMapDocument kept = a.addNote(QStringLiteral("Kept"));
        const MindMapDocument dropped = a.addNote(QStringLiteral("Dropped"), QByteArray(500, 'd'));
        // This first pass goes through while there is room, so the state file exists and both
        // notes are in the cloud before the disk fills up.
        QCOMPARE(a.syncOnce(), QString());
        MindMapDocument trashed = *a.store->findMap(dropped.id);
        trashed.deletedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(a.store->save(trashed));
        // Left unsynced on purpose, like the move to the Trash, so that the pass on the full disk
        // has two documents to push.
        a.store->rename(kept.id, QStringLiteral("Kept, renamed"));

        // Fill the disk to the last byte.
        QFile filler(disk->path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Whole blocks first, then single bytes for what remains. QFile buffers its writes, so it
        // is the flush after each one that meets the full disk and ends the loop.
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        while (filler.write("f", 1) == 1 && filler.flush()) {
        }
        filler.close();

        // The deletion cannot be recorded, so the note stays in the Trash, its file stays on disk
        // and nothing is queued. A deletion without a record of it would leave the note in the
        // cloud.
        a.store->emptyTrash();
        QCOMPARE(a.store->trash().size(), 1);
        QVERIFY(a.sync->pendingDeletions().isEmpty());
        QCOMPARE(a.store->saveProblem(),
                 MindMapStore::couldNotDeleteTitle(QStringLiteral("Dropped")));
        QCOMPARE(a.store->saveProblemSystemReason(), QStringLiteral("No space left on device"));
        QVERIFY(QFile::exists(a.store->documentPath(dropped.id)));

        // A pass whose state cannot be written says so.
        QCOMPARE(a.syncOnce(), QStringLiteral("Some mind maps couldn't be synced (No space left on "
                                              "device). Quillory will try again."));
        // The push itself needs no room on this disk, so both changes reach the server although
        // the state cannot be saved.
        QCOMPARE(a.sync->lastCounts().pushed, 2); // the rename, and the move to the Trash

        // With room again, the same request goes through: the note leaves the Trash and its
        // deletion is queued.
        QVERIFY(QFile::remove(filler.fileName()));
        a.store->dismissSaveProblem();
        a.store->emptyTrash();
        settle(*a.store);
        QVERIFY(a.store->trash().isEmpty());
        QCOMPARE(a.sync->pendingDeletions().size(), 1);
        // What the failed pass could not write is on disk after the next.
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.sync->lastCounts().deleted, 1);
        // The engine still knew in memory what the failed pass had pushed, so nothing is sent
        // twice.
        QCOMPARE(a.sync->lastCounts().pushed, 0);
        // Reads the file afresh and compares it with the state in memory, which shows that the
        // hashes held back by the full disk were written and that the finished deletion left the
        // queue.
        const SyncState onDisk =
            SyncState::load(a.sync->stateFilePath(), CloudSync::currentEnvironment());
        QCOMPARE(onDisk.hashes, a.sync->state().hashes);
        QVERIFY(onDisk.deletions.isEmpty());

        Computer other(user);
        QCOMPARE(other.syncOnce(), QString());
        QVERIFY(!other.store->findDocument(dropped.id));
        QCOMPARE(other.store->findMap(kept.id)->title, QStringLiteral("Kept, renamed"));
    }

    void anotherUsersComputerSeesNothing() {
        // Each computer gets its own user on the same server, so this checks the separation by
        // owner and not by server.
        Computer a(newUser());
        a.addNote(QStringLiteral("Private"), QByteArray(100, 'p'));
        QCOMPARE(a.syncOnce(), QString());
        Computer other(newUser());
        QCOMPARE(other.syncOnce(), QString());
        QVERIFY(other.documents().isEmpty());
        QVERIFY(other.audio().isEmpty());
    }

    void serverStoppedInMidPushLosesAndDoublesNothing() {
        // A server of its own, because halting the shared one would break the other tests.
        auto server = CloudDbServer::startPrivate();
        QVERIFY(server);
        const CloudAccount user = server->account(server->newUser());
        Computer a(user);
        // 120 notes take three batches of 50, 50 and 20. Every tenth note has audio, which makes
        // 12 files with the letters a to l.
        for (int i = 0; i < 120; ++i)
            a.addNote(QStringLiteral("Note %1").arg(i),
                      i % 10 ? QByteArray() : QByteArray(5000, char('a' + i / 10)));
        // Stop the server once the first batch of documents is in.
        bool halted = false;
        QObject::connect(a.sync.get(), &CloudSync::stateSaved, [&] {
            // The state is saved as the pass goes on, so this stops the server between two
            // batches. The flag keeps it to one halt: the connection stays and the handler runs
            // again during the pass after the resume.
            if (!halted && a.sync->state().hashes.size() >= 50) {
                halted = true;
                QVERIFY(server->halt());
            }
        });
        const QString problem = a.syncOnce();
        QVERIFY(halted);
        QCOMPARE(
            problem,
            QStringLiteral("Offline or the sync server is busy. Quillory will sync when it can."));
        // Documents that did not get through must not be in the state, or the next pass would skip
        // them.
        QVERIFY(a.sync->state().hashes.size() < 120);
        QVERIFY(server->resume());
        QCOMPARE(a.syncOnce(), QString());
        QCOMPARE(a.sync->state().hashes.size(), 120);
        // Exactly 120 rows: the ones sent before the halt were not stored a second time.
        QCOMPARE(server->sql(QStringLiteral(
                     "SELECT count(*) FROM quillory.records WHERE zone_name = 'Maps'")),
                 QStringLiteral("120"));
        Computer b(user);
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.documents(), a.documents());
        QCOMPARE(b.audio(), a.audio());
    }

    // The server refuses one record in the middle of the second document
    // batch, after the batch's other statements went out: the pass fails,
    // the first batch stays recorded, nothing of the second is kept on
    // either side, and the next pass sends it.
    void refusalInsideABatchKeepsTheBatchesBefore() {
        // A private server again, since the trigger below sits on the records table that all users
        // of a server share.
        auto server = CloudDbServer::startPrivate();
        QVERIFY(server);
        const QString role = server->newUser();
        Computer a(server->account(role));
        for (int i = 0; i < 120; ++i)
            a.addNote(QStringLiteral("Note %1").arg(i),
                      i % 10 ? QByteArray() : QByteArray(5000, char('a' + i / 10)));
        // Place 75 lies in the second batch, which covers 50 to 99, with documents of that batch
        // before and after it.
        const QString refused = CloudForm::idText(a.store->maps().at(75).id);
        // The exception aborts the transaction it is raised in, so the rows already inserted for
        // the same batch go with it. Only inserts of this one record name are refused.
        server->adminSql(
            QStringLiteral("CREATE FUNCTION public.refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN IF NEW.record_name = '%1' THEN RAISE EXCEPTION 'refused'; "
                           "END IF; RETURN NEW; END$$; "
                           "CREATE TRIGGER refuse BEFORE INSERT ON quillory.records "
                           "FOR EACH ROW EXECUTE FUNCTION public.refuse()")
                .arg(refused));
        const QString problem = a.syncOnce();
        QCOMPARE(problem, QStringLiteral("Syncing didn't finish (1). Quillory will try again."));
        QCOMPARE(a.sync->state().hashes.size(), 50);
        QVERIFY(!a.sync->state().hashes.contains(refused));
        QCOMPARE(server->sql(QStringLiteral(
                     "SELECT count(*) FROM quillory.records WHERE zone_name = 'Maps'")),
                 QStringLiteral("50"));
        // The documents' assets must match their records, 50 to 50: one left over from the refused
        // batch would raise this count.
        QCOMPARE(server->sql(QStringLiteral("SELECT count(*) FROM quillory.assets "
                                            "WHERE zone_name = 'Maps'")),
                 QStringLiteral("50"));

        server->adminSql(QStringLiteral("DROP TRIGGER refuse ON quillory.records"));
        QCOMPARE(a.syncOnce(), QString());
        // The 70 documents of the second and third batches have joined the 50 recorded before.
        QCOMPARE(a.sync->state().hashes.size(), 120);
        Computer b(server->account(role));
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.documents(), a.documents());
        QCOMPARE(b.audio(), a.audio());
    }

    // A server that stops in the middle of the audio downloads: what did
    // arrive is kept in the state, and the rest comes at the next pass.
    void audioCutShortArrivesAtTheNextPass() {
        auto server = CloudDbServer::startPrivate();
        QVERIFY(server);
        const CloudAccount user = server->account(server->newUser());
        Computer a(user);
        // Every note has audio here: 25 files, more than the 20 at which the server is stopped.
        for (int i = 0; i < 25; ++i)
            a.addNote(QStringLiteral("Note %1").arg(i), QByteArray(3000, char('a' + i)));
        QCOMPARE(a.syncOnce(), QString());
        Computer b(user);
        bool halted = false;
        QObject::connect(b.sync.get(), &CloudSync::stateSaved, [&] {
            // Waits for the state to name 20 files, which leaves five to fetch. As above, the flag
            // limits this to one halt.
            if (!halted && b.sync->state().audio.size() >= 20) {
                halted = true;
                QVERIFY(server->halt());
            }
        });
        QCOMPARE(
            b.syncOnce(),
            QStringLiteral("Offline or the sync server is busy. Quillory will sync when it can."));
        QVERIFY(halted);
        QCOMPARE(b.audio().size(), 20);
        // Loaded from disk and not taken from memory, because this is what a relaunch would go by.
        const SyncState saved =
            SyncState::load(b.sync->stateFilePath(), CloudSync::currentEnvironment());
        QCOMPARE(QStringList(saved.audio.cbegin(), saved.audio.cend()).size(), 20);
        // A name in the state counts as a file already here, so one without its file would not be
        // fetched again.
        for (const QString &name : saved.audio)
            QVERIFY(QFile::exists(b.store->audioDir() + QLatin1Char('/') + name));
        QVERIFY(server->resume());
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.audio(), a.audio());
        QCOMPARE(b.sync->state().audio.size(), 25);
    }

    // Pushes from a separate process, which can be killed without taking the test along, then runs
    // the tool twice more and checks the result from a new computer.
    void killedSyncConvergesAtTheNextPass() {
        const QString role = m_server->newUser();
        const QString serviceFile = m_server->serviceFile(role);
        // The documents to push, written by a store of this process.
        QTemporaryDir data;
        {
            ManualClock clock;
            // Stands in as the store's sync engine while the notes are written. It has no account
            // and is not switched on, so the tool does the first push.
            CloudSync quiet(clock.factory(), true);
            // The store uses the Quillory folder inside data, while the tool is given data itself
            // and finds the store there.
            MindMapStore store(data.filePath(QStringLiteral("Quillory")));
            quiet.setStore(&store);
            // 300 files of 20000 bytes, about 6 MB in all, give the push enough work to be
            // interrupted.
            for (int i = 0; i < 300; ++i) {
                MindMapDocument d;
                d.title = QStringLiteral("Note %1").arg(i);
                Recording r;
                r.audioFileName = QStringLiteral("audio-%1.m4a").arg(i);
                QFile audio(store.audioDir() + QLatin1Char('/') + r.audioFileName);
                audio.open(QIODevice::WriteOnly);
                audio.write(QByteArray(20000, char('a' + i % 26)));
                d.recordings.append(r);
                store.save(d);
            }
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // libpq reads its connection settings from the file named here, so the tool reaches the
        // test server as this role.
        env.insert(QStringLiteral("PGSERVICEFILE"), serviceFile);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), data.path(), QStringLiteral("sync")});
        QVERIFY(tool.waitForStarted());
        // Killed as soon as some audio is in the cloud and the push goes on.
        const QString stateFile = data.filePath(QStringLiteral("Quillory/Sync/state.json"));
        // The state file is polled from outside: once an audio name is in it, part of the push has
        // been recorded. SIGKILL cannot be caught, so the tool gets no chance to save or tidy up.
        QTRY_VERIFY_WITH_TIMEOUT(contents(stateFile).contains(".m4a"), 60000);
        ::kill(tool.processId(), SIGKILL);
        tool.waitForFinished();

        // The same command on the same folder has only the state file and the server to go on, and
        // must still finish the work.
        const ToolRun second =
            runProgram(QStringLiteral(QUILLORY_TOOL),
                       {QStringLiteral("--data-dir"), data.path(), QStringLiteral("sync")}, env);
        QCOMPARE(second.status, 0);
        QVERIFY2(second.out.startsWith(QStringLiteral("synced")),
                 qPrintable(second.out + second.err));
        // A third run has nothing to do, which shows that the second one left folder, state and
        // server in agreement.
        const ToolRun third =
            runProgram(QStringLiteral(QUILLORY_TOOL),
                       {QStringLiteral("--data-dir"), data.path(), QStringLiteral("sync")}, env);
        QVERIFY2(third.out.contains(QStringLiteral("0 pulled, 0 pushed, 0 deleted")),
                 qPrintable(third.out));

        Computer b(m_server->account(role));
        QCOMPARE(b.syncOnce(), QString());
        QCOMPARE(b.documents().size(), 300);
        QCOMPARE(b.audio().size(), 300);
        // 300 documents and 300 audio files make 600 records. More would mean that the interrupted
        // push had left doubles behind.
        QCOMPARE(
            m_server->sql(QStringLiteral("SELECT count(*) FROM quillory.records WHERE owner = '") +
                          role + QStringLiteral("'")),
            QStringLiteral("600"));
    }

    // Takes 200 random steps on two computers of one user, with edits, deletions, passes, a
    // read-only audio folder and lost server rows mixed, then checks that both agree.
    void randomStepsOnTwoComputersConverge() {
        const QString role = m_server->newUser();
        const CloudAccount user = m_server->account(role);
        Computer a(user);
        Computer b(user);
        Computer *computers[] = {&a, &b};
        // The seed is fixed, so the generator gives the same numbers in each run. Adding or
        // removing a draw shifts all those after it.
        QRandomGenerator rng(20250307);
        int made = 0;
        for (int step = 0; step < 200; ++step) {
            Computer &c = *computers[rng.bounded(2)];
            const QList<MindMapDocument> live = c.store->maps();
            const QList<MindMapDocument> trashed = c.store->trash();
            // Ten equal chances: two add a note, 2 to 5 edit, rename, trash and empty the Trash, 8
            // and 9 are passes with trouble, and the 6 and 7 left over are plain passes.
            switch (rng.bounded(10)) {
            case 0:
            case 1: {
                ++made;
                const bool withAudio = rng.bounded(2) == 1;
                const QByteArray audio =
                    withAudio ? QByteArray(2000 + rng.bounded(2000), char('a' + made % 26))
                              : QByteArray();
                c.addNote(QStringLiteral("Note %1").arg(made), audio);
                break;
            }
            case 2:
                if (!live.isEmpty()) {
                    MindMapDocument d = live[rng.bounded(live.size())];
                    d.note.overview = QStringLiteral("edit %1").arg(step);
                    // The steps follow each other faster than the clock can tell apart. Adding the
                    // step number makes step 11's edit a second later than step 10's, so the
                    // conflict rule has a clear winner.
                    d.updatedAt = QDateTime::currentDateTimeUtc().addSecs(step);
                    c.store->save(d);
                }
                break;
            case 3:
                if (!live.isEmpty())
                    c.store->rename(live[rng.bounded(live.size())].id,
                                    QStringLiteral("Title %1").arg(step));
                break;
            case 4:
                if (!live.isEmpty()) {
                    MindMapDocument d = live[rng.bounded(live.size())];
                    d.deletedAt = QDateTime::currentDateTimeUtc().addSecs(step);
                    c.store->save(d);
                }
                break;
            case 5:
                // Emptied in about one of three tries, so that trashed notes also live long enough
                // to be synced. The draw is made only when something is in the Trash.
                if (!trashed.isEmpty() && rng.bounded(3) == 0)
                    c.store->emptyTrash();
                Async::runToEnd(c.store->batchesSettled());
                break;
            case 8: {
                // A pass that cannot write audio: what it could not fetch
                // comes at a later pass.
                const auto readOnly = TestMount::readOnlyInPlace(c.store->audioDir());
                QVERIFY(readOnly->isMounted());
                // Whether the fault shows depends on the earlier steps: a pass with no audio to
                // fetch ends without a problem.
                const QString problem = c.syncOnce();
                QVERIFY2(problem.isEmpty() ||
                             problem == QStringLiteral("Some mind maps couldn't be synced "
                                                       "(Read-only file system). Quillory will "
                                                       "try again."),
                         qPrintable(problem));
                break;
            }
            case 9: {
                // The server loses the last batch it confirmed (a crash that
                // dropped its last writes): the next pass fills it again.
                QCOMPARE(c.syncOnce(), QString()); // the batch to lose holds one note
                // The highest change number of this user so far, over records and deletion marks;
                // 0 when there are none. What comes after it is the batch to lose.
                const QString before = *m_server->sql(
                    QStringLiteral(
                        "SELECT coalesce(max(change_seq), 0) FROM (SELECT change_seq FROM "
                        "quillory.records WHERE owner = '") +
                    role +
                    QStringLiteral(
                        "' UNION ALL SELECT change_seq FROM quillory.tombstones WHERE owner = '") +
                    role + QStringLiteral("') changes"));
                ++made;
                c.addNote(QStringLiteral("Note %1").arg(made), QByteArray(1500, 'l'));
                QCOMPARE(c.syncOnce(), QString());
                QCOMPARE(c.sync->lastCounts().pushed, 1);
                // Removes the new note's records and then the assets left without one, with no
                // deletion marks. The server is back where it stood before the note.
                m_server->adminSql(
                    QStringLiteral("DELETE FROM quillory.records WHERE owner = '") + role +
                    QStringLiteral("' AND change_seq > ") + before +
                    QStringLiteral("; DELETE FROM quillory.assets a WHERE owner = '") + role +
                    QStringLiteral("' AND NOT EXISTS (SELECT 1 FROM quillory.records r WHERE "
                                   "r.owner = a.owner AND r.zone_name = a.zone_name AND "
                                   "r.record_name = a.record_name)"));
                QCOMPARE(c.syncOnce(), QString());
                // The same engine has to notice the loss while it goes on running; no relaunch
                // helps it here.
                QVERIFY(c.sync->lastCounts().pushed > 0);
                break;
            }
            default:
                QCOMPARE(c.syncOnce(), QString());
                break;
            }
        }
        // Two rounds bring every change everywhere.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(a.syncOnce(), QString());
            QCOMPARE(b.syncOnce(), QString());
        }
        QCOMPARE(a.documents(), b.documents());
        // Every audio file a document names is there, on both sides.
        for (Computer *c : computers) {
            // Trashed documents count too, since they can be restored. Files that no document
            // names are not looked at.
            for (const auto &list : {c->store->maps(), c->store->trash()})
                for (const MindMapDocument &d : list)
                    for (const Recording &r : d.recordings)
                        if (!r.audioFileName.isEmpty())
                            QVERIFY2(QFile::exists(c->store->audioDir() + QLatin1Char('/') +
                                                   r.audioFileName),
                                     qPrintable(r.audioFileName));
        }
        // Guards against a run that agrees because it did almost nothing. Three of the ten draws
        // make a note, so about 60 are expected in 200 steps.
        QVERIFY(made > 10);
    }
};

QUILLORY_TEST_MAIN(TestSyncEndToEnd)
#include "tst_syncendtoend.moc"

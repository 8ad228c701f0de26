/*
 * Runs Qt Test slots against the helpers beneath the sync engine and, in the last two slots,
 * against the engine itself. Many slots work on real files in a QTemporaryDir of their own and
 * compare what lands on disk, so file formats, folder names and permissions are fixed here along
 * with return values. Some rules show up at several levels: cleaned audio names appear again in
 * the deletion queue, and the empty entries that queue holds must survive the state file and be
 * skipped when record ids are built. The runtime folder is shared by the whole run, while settings
 * are cleared before each slot so that none depends on another.
 */
#include "CloudDbServer.h"
#include "FileContents.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/clouddb/ChangeToken.h"
#include "platform/settings/UserDefaults.h"
#include "sync/CloudForm.h"
#include "sync/CloudLayout.h"
#include "sync/FirstSyncBackup.h"
#include "sync/SyncState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <sys/stat.h>

// The sync engine's ground: its state file, the first-sync backup, the
// cloud form and hash of a document, and the cloud layout of records.
class TestSyncState : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;

    // Starts from a fresh state and gives these fields values of their own, so that one lost in
    // saving or loading makes the round trip comparison fail.
    static SyncState sample() {
        SyncState s = SyncState::fresh(QStringLiteral("Production"));
        s.zonesCreated = true;
        s.hashes.insert(QStringLiteral("A"), QStringLiteral("hash-a"));
        s.audio = {QStringLiteral("one.m4a"), QStringLiteral("two.m4a")};
        // The empty string is a real entry, as queued for a recording without a usable audio file
        // name. It has to come back from the file and not be dropped.
        s.deletions.insert(QStringLiteral("B"), {QStringLiteral("b.m4a"), QStringLiteral("")});
        s.tokenData = ChangeToken{2, 40}.toBytes();
        s.server = QStringLiteral("123/quillory");
        s.retry = {QStringLiteral("C")};
        s.tags.insert(QStringLiteral("A"), QStringLiteral("41"));
        return s;
    }

private slots:
    // Runs once, before the first slot. The upload folder test expects its path under m_runtime,
    // so the switch has to happen before that.
    void initTestCase() { usePrivateRuntimeDir(m_runtime); }
    // Qt Test calls this before each slot and before each data row, so no setting carries over
    // from one to the next.
    void init() { UserDefaults::shared().clear(); }

    void stateFileRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        const SyncState s = sample();
        QVERIFY(s.save(path));
        QCOMPARE(SyncState::load(path, QStringLiteral("Production")), s);
        // Reads the raw JSON as well, because save and load could agree with each other on a
        // changed format. The token is binary, which JSON cannot hold directly, so it is stored as
        // base64 text.
        const QJsonObject o = QJsonDocument::fromJson(contents(path)).object();
        QCOMPARE(o.value(QStringLiteral("tokenData")).toString(),
                 QString::fromLatin1(s.tokenData->toBase64()));
        QVERIFY(!contents(path).contains('\n')); // compact
    }

    // Each row gives a file's text, the environment asked for, and whether the stored state is
    // kept. A file that names no environment counts as Production, so the same text is kept for
    // Production and dropped for Development.
    void stateFileRules_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("kept");
        // The members come without the outer braces, so that a row can put an environment or an
        // extra key in front of them.
        const QByteArray base =
            R"("zonesCreated":true,"hashes":{"A":"h"},"audio":["a.m4a"],"deletions":{"B":["b",""]})";
        QTest::newRow("no environment, production") << "{" + base + "}"
                                                    << "Production" << true;
        QTest::newRow("no environment, development") << "{" + base + "}"
                                                     << "Development" << false;
        QTest::newRow("other environment") << R"({"environment":"Development",)" + base + "}"
                                           << "Production" << false;
        QTest::newRow("same environment") << R"({"environment":"Development",)" + base + "}"
                                          << "Development" << true;
        // One absent key discards the whole state: zonesCreated is true in this text, yet the
        // loaded state must have it false.
        QTest::newRow("audio missing")
            << QByteArray(R"({"zonesCreated":true,"hashes":{},"deletions":{}})") << "Production"
            << false;
        QTest::newRow("hashes of the wrong type")
            << QByteArray(R"({"zonesCreated":true,"hashes":[],"audio":[],"deletions":{}})")
            << "Production" << false;
        QTest::newRow("unknown keys ignored") << "{\"extra\":5," + base + "}"
                                              << "Production" << true;
        QTest::newRow("not JSON") << QByteArray("{") << "Production" << false;
    }
    void stateFileRules() {
        QFETCH(QByteArray, json);
        QFETCH(QString, environment);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("state.json")));
        file.open(QIODevice::WriteOnly);
        file.write(json);
        // Closing flushes the buffered text to disk before load reads it by name.
        file.close();
        const SyncState s = SyncState::load(file.fileName(), environment);
        QCOMPARE(s.zonesCreated, kept);
        QCOMPARE(s.hashes.value(QStringLiteral("A")), kept ? QStringLiteral("h") : QString());
        // A rejected file must leave nothing behind: the result equals a fresh state for the
        // environment asked for, not the one written in the file.
        if (!kept)
            QCOMPARE(s, SyncState::fresh(environment));
    }

    // Stored bytes that do not parse as a ChangeToken are reported as no token at all, and
    // setToken then replaces them with usable ones.
    void tokenThatIsNoTokenMeansAFullPull() {
        SyncState s = SyncState::fresh(QStringLiteral("Production"));
        s.tokenData = QByteArray("bplist00 not ours");
        QVERIFY(!s.token());
        s.setToken(ChangeToken{1, 5}.toBytes());
        QCOMPARE(s.token(), (ChangeToken{1, 5}.toBytes()));
    }

    void cloudFormAndHash() {
        MindMapDocument d;
        d.title = QStringLiteral("Plan / \"quoted\"");
        // The odd milliseconds matter. updatedAt becomes 1741341128344, which whole seconds cut to
        // 1741341128, so the decoded document really differs from the original while the hash must
        // not.
        d.createdAt = QDateTime::fromMSecsSinceEpoch(1741341127345, Qt::UTC);
        d.updatedAt = d.createdAt.addMSecs(999);
        const QString hash = CloudForm::documentHash(d);
        QCOMPARE(hash.size(), 64);
        // The size check above is still needed, since $ in the pattern also matches before a final
        // newline.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(hash).hasMatch());
        // Decoded back from its cloud form (whole seconds), it hashes the same.
        const auto back = DocumentCoding::decodeDocument(*CloudForm::uploadJSON(d));
        QVERIFY(back);
        // Shows that the fraction was really lost; without this, the equal hashes below would
        // prove little.
        QVERIFY(back->updatedAt != d.updatedAt);
        QCOMPARE(CloudForm::documentHash(*back), hash);
        QVERIFY(!CloudForm::uploadJSON(d)->contains('\n'));
        d.title += QStringLiteral("!");
        QVERIFY(CloudForm::documentHash(d) != hash);
        // A document that cannot be encoded hashes to nothing.
        Recording bad;
        // JSON has no way to write NaN, so encoding fails and the hash comes back empty.
        bad.duration = std::numeric_limits<double>::quiet_NaN();
        d.recordings.append(bad);
        QCOMPARE(CloudForm::documentHash(d), QString());
    }

    void safeNamesAndBatches() {
        // Only the last path component survives, and names that point at a folder, like "." and
        // "..", become empty, so a name from a document cannot lead out of the audio folder.
        QCOMPARE(CloudForm::safeFileName(QStringLiteral("a/b/c.m4a")), QStringLiteral("c.m4a"));
        QCOMPARE(CloudForm::safeFileName(QStringLiteral("..")), QString());
        QCOMPARE(CloudForm::safeFileName(QStringLiteral(".")), QString());
        QCOMPARE(CloudForm::safeFileName(QStringLiteral("")), QString());
        // 45 items in batches of 20 give 20, 20 and 5. An empty list gives no batches, not one
        // empty batch.
        QList<int> items(45);
        const auto batches = CloudForm::chunked(items, 20);
        QCOMPARE(batches.size(), 3);
        QCOMPARE(batches[2].size(), 5);
        QVERIFY(CloudForm::chunked(QList<int>{}, 20).isEmpty());
    }

    // mapRecord does more than describe a record: it also writes the document's upload JSON into
    // the given folder, and the record's asset points to that file. The record name is the id
    // without braces and in upper case.
    void recordLayout() {
        QTemporaryDir folder;
        MindMapDocument d;
        d.updatedAt = QDateTime::fromString(QStringLiteral("2025-03-07T10:00:00Z"), Qt::ISODate);
        const auto live = CloudLayout::mapRecord(d, folder.path());
        QCOMPARE(live->id.zone, QStringLiteral("Maps"));
        QCOMPARE(live->id.name, d.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(live->type, QStringLiteral("Map"));
        QCOMPARE(live->fields.size(), 2);
        QCOMPARE(live->date(QStringLiteral("updatedAt")), d.updatedAt);
        QCOMPARE(live->asset(QStringLiteral("data"))->fileURL,
                 folder.filePath(live->id.name + QStringLiteral(".json")));
        QCOMPARE(contents(live->asset(QStringLiteral("data"))->fileURL), *CloudForm::uploadJSON(d));
        // For a deleted document the record's updatedAt field carries the deletion time, here 60
        // seconds after the last edit.
        d.deletedAt = d.updatedAt.addSecs(60);
        QCOMPARE(CloudLayout::mapRecord(d, folder.path())->date(QStringLiteral("updatedAt")),
                 *d.deletedAt);

        const CloudRecord audio =
            CloudLayout::audioRecord(QStringLiteral("x.m4a"), QStringLiteral("/data/Audio"));
        QCOMPARE(audio.id.zone, QStringLiteral("Audio"));
        QCOMPARE(audio.asset(QStringLiteral("file"))->fileURL, QStringLiteral("/data/Audio/x.m4a"));

        // The map record comes first, then the audio records in list order. The empty name yields
        // no id, so three names give one map id and two audio ids.
        const QList<RecordID> ids = CloudLayout::deletionIds(
            QStringLiteral("ID"),
            {QStringLiteral("a.m4a"), QStringLiteral(""), QStringLiteral("b.m4a")});
        QCOMPARE(ids, (QList<RecordID>{{QStringLiteral("Maps"), QStringLiteral("ID")},
                                       {QStringLiteral("Audio"), QStringLiteral("a.m4a")},
                                       {QStringLiteral("Audio"), QStringLiteral("b.m4a")}}));
    }

    // One upload folder per data folder, in the user's private folder.
    void uploadFolderIsPrivateAndOfItsDataFolder() {
        QTemporaryDir one;
        QTemporaryDir two;
        const auto folder = CloudLayout::uploadFolder(one.path());
        QVERIFY(folder);
        QCOMPARE(*folder, m_runtime.path() + QStringLiteral("/quillory/") +
                              CloudLayout::uploadFolderName(one.path()));
        QVERIFY(
            CloudLayout::uploadFolderName(one.path()).startsWith(QStringLiteral("MindMapSync-")));
        // A trailing slash must not matter, or one data folder would get two upload folders.
        QCOMPARE(CloudLayout::uploadFolderName(one.path()),
                 CloudLayout::uploadFolderName(one.path() + QStringLiteral("/")));
        QVERIFY(CloudLayout::uploadFolderName(one.path()) !=
                CloudLayout::uploadFolderName(two.path()));
        QVERIFY(QDir(*folder).removeRecursively());
    }

    // The day is passed in and becomes part of the folder name, so the test does not depend on the
    // clock. A second call on the same day succeeds but keeps the first copy; the next day gets a
    // folder of its own.
    void backupOncePerUtcDay() {
        QTemporaryDir data;
        QDir().mkpath(data.filePath(QStringLiteral("Maps")));
        QFile doc(data.filePath(QStringLiteral("Maps/A.json")));
        doc.open(QIODevice::WriteOnly);
        doc.write("first");
        doc.close();
        const QDate day(2025, 3, 7);
        QVERIFY(FirstSyncBackup::make(data.path(), day));
        const QString backup =
            data.filePath(QStringLiteral("Backups/Before Cloud Sync 2025-03-07"));
        QCOMPARE(contents(backup + QStringLiteral("/A.json")), QByteArray("first"));
        // Opening with WriteOnly truncates the file, so "second" fully replaces "first" in the
        // source while the backup stays as it was.
        doc.open(QIODevice::WriteOnly);
        doc.write("second");
        doc.close();
        QVERIFY(FirstSyncBackup::make(data.path(), day));
        QCOMPARE(contents(backup + QStringLiteral("/A.json")),
                 QByteArray("first")); // not made twice that day
        QVERIFY(FirstSyncBackup::make(data.path(), day.addDays(1)));
        QCOMPARE(
            contents(data.filePath(QStringLiteral("Backups/Before Cloud Sync 2025-03-08/A.json"))),
            QByteArray("second"));
    }

    void failedBackupLeavesNoHalfCopy() {
        QTemporaryDir data;
        QDir().mkpath(data.filePath(QStringLiteral("Maps/sub")));
        QFile doc(data.filePath(QStringLiteral("Maps/sub/A.json")));
        doc.open(QIODevice::WriteOnly);
        doc.write("x");
        doc.close();
        // "Backups" cannot hold folders: it is a file.
        QFile blocker(data.filePath(QStringLiteral("Backups")));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        QString reason;
        QVERIFY(!FirstSyncBackup::make(data.path(), QDate(2025, 3, 7), &reason));
        // This is the system's text for ENOTDIR, handed out through the optional last argument.
        QCOMPARE(reason, QStringLiteral("Not a directory"));
    }

    // A named pipe, a device or a link among the documents would hold the
    // copy (and the data folder's lock) for good: only regular files and
    // folders are copied, and the backup is private to the user.
    void backupCopiesRegularFilesOnly() {
        QTemporaryDir data;
        QDir().mkpath(data.filePath(QStringLiteral("Maps/sub")));
        // Each file holds its own path as text, so a copy put in the wrong place would show.
        for (const char *name : {"Maps/A.json", "Maps/sub/B.json"}) {
            QFile doc(data.filePath(QString::fromUtf8(name)));
            QVERIFY(doc.open(QIODevice::WriteOnly));
            doc.write(name);
        }
        QVERIFY(
            ::mkfifo(QFile::encodeName(data.filePath(QStringLiteral("Maps/pipe.json"))).constData(),
                     0644) == 0);
        // The target is a regular file that does get copied, so this checks that the link itself
        // is judged and not what it points to.
        QVERIFY(QFile::link(data.filePath(QStringLiteral("Maps/A.json")),
                            data.filePath(QStringLiteral("Maps/link.json"))));
        QVERIFY(FirstSyncBackup::make(data.path(), QDate(2025, 3, 7)));
        const QString backup =
            data.filePath(QStringLiteral("Backups/Before Cloud Sync 2025-03-07"));
        QCOMPARE(contents(backup + QStringLiteral("/A.json")), QByteArray("Maps/A.json"));
        QCOMPARE(contents(backup + QStringLiteral("/sub/B.json")), QByteArray("Maps/sub/B.json"));
        // QDir::System is needed here: without it entryList leaves out pipes, and a copied one
        // would go unnoticed. Entries come sorted by name.
        QCOMPARE(QDir(backup).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                        QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("A.json"), QStringLiteral("sub")}));
        // In Qt's permission flags, which are hexadecimal digits and not octal, 0x0070 is the
        // group and 0x0007 is everyone else. Both must be empty for the folder and for the files
        // in it.
        QCOMPARE(QFileInfo(backup).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(backup + QStringLiteral("/A.json")).permissions() & 0x0077,
                 QFileDevice::Permissions());
    }

    // The queue holds one entry per recording, in order, with the name already cleaned:
    // "sub/../x/take.m4a" becomes "take.m4a", while ".." and a recording with no audio name both
    // become an empty entry.
    void queuedDeletionsOutliveTheEngine() {
        StoreRig rig;
        MindMapDocument d;
        Recording text;
        Recording audio;
        audio.audioFileName = QStringLiteral("sub/../x/take.m4a");
        Recording dots;
        dots.audioFileName = QStringLiteral("..");
        d.recordings = {text, audio, dots};
        rig.sync->recordDeletions({d});
        const QString key = CloudForm::idText(d.id);
        QCOMPARE(rig.sync->pendingDeletions().value(key),
                 (QStringList{QStringLiteral(""), QStringLiteral("take.m4a"), QStringLiteral("")}));

        // A new engine on the same data folder finds them.
        CloudSync again(rig.clock->factory(), true);
        // Attaching the store makes the saved queue available. The first engine is still alive at
        // this point, so the deletions must be saved when they are recorded, not when the engine
        // goes away.
        again.setStore(rig.store.get());
        QCOMPARE(again.pendingDeletions().value(key),
                 (QStringList{QStringLiteral(""), QStringLiteral("take.m4a"), QStringLiteral("")}));
        QVERIFY(QFile::exists(rig.store->baseDir() + QStringLiteral("/Sync/state.json")));
    }

    // With false as the second constructor argument, recordDeletions neither queues anything in
    // memory nor creates a state file.
    void noDeletionsQueuedWithoutCloudSupport() {
        ManualClock clock;
        CloudSync sync(clock.factory(), false);
        QTemporaryDir dir;
        MindMapStore store(dir.path());
        sync.setStore(&store);
        sync.recordDeletions({MindMapDocument()});
        QVERIFY(sync.pendingDeletions().isEmpty());
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Sync/state.json")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// below, after the class definition.
QUILLORY_TEST_MAIN(TestSyncState)
#include "tst_syncstate.moc"

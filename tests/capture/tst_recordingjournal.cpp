/*
 * Tests the journal that keeps one JSON record per recording session in the same folder as the
 * session's audio. Sessions come from session(), their files from makeFile() or writeCaf(), and
 * what the journal left on disk is read back with entries(). Apart from the check of the default
 * folder, the tests hand the journal a temporary folder of their own, so they share no records.
 * The order inside a test matters: files are made and the record saved before loadAll(), which
 * both returns sessions and deletes the ones without content.
 */
#include "TestMain.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/DataFolder.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace RecordingJournal;

namespace {

// The bytes are filler, not audio, so this suits tests that look only at names and sizes. A failed
// QVERIFY in a helper returns from the helper alone: the test is marked failed, but its caller
// runs on.
void makeFile(const QString &path, qint64 size) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(size, 'x'));
}

// Hidden files are listed too, so a temporary file left behind by a save would break an exact
// comparison. Sorting by name gives the same order as the keys of a QMap, which
// unreadableRecordsAreSkippedAndLeftAlone() relies on.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The start has no milliseconds, so it survives the trip through the record, which holds whole
// seconds. The id is the one a new RecordingSession comes with; loadAllSortsByStartStably() saves
// two such sessions side by side, so it has to differ between them.
RecordingSession session(const QStringList &segments, int minute = 0) {
    RecordingSession s;
    s.startedAt = QDateTime(QDate(2026, 5, 1), QTime(9, minute, 0), Qt::UTC);
    s.segmentFiles = segments;
    return s;
}

// Writes real audio at a constant level, one sample per frame. At the rate
// durationSumsReadableSegments() expects, 16000 frames last one second.
void writeCaf(const QString &path, int frames) {
    CafWriter writer;
    QVERIFY(writer.open(path));
    const QList<int16_t> samples(frames, 100);
    QVERIFY(writer.write(samples.constData(), frames));
    QVERIFY(writer.close());
}

} // namespace

class TestRecordingJournal : public QObject {
    Q_OBJECT
private slots:
    // The only test that asks for the default folder. The folder must exist as soon as its path
    // has been handed out, not just be named correctly.
    void journalFolderIsInProgressInTheDataFolder() {
        const QString folder = journalFolder();
        QCOMPARE(folder, DataFolder::path() + QStringLiteral("/In Progress"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The file name comes from the session's id, so the second save has to replace the first. An
    // exact listing shows both a second record and any leftover of the save.
    void saveTwiceLeavesOneCompactRecord() {
        QTemporaryDir dir;
        RecordingSession s = session({QStringLiteral("a.caf")});
        saveSession(s, dir.path());
        s.segmentFiles.append(QStringLiteral("b.caf"));
        saveSession(s, dir.path());
        const QString name = DocumentCoding::uuidText(s.id) + QStringLiteral(".json");
        QCOMPARE(entries(dir.path()), QStringList{name});
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // No value in this session contains a space, so a space or newline could only come from
        // indented or padded JSON.
        QVERIFY(!bytes.contains('\n') && !bytes.contains(' '));
        QCOMPARE(RecordingSessionCoding::decode(bytes), s);
    }

    // Which sessions survive a launch, by the sizes of their segment files
    // (-1: the file is missing). Clips never count.
    void loadAllKeepsOnlySessionsWithContent_data() {
        // The limit is exclusive: 8000 bytes are not enough, 8001 are. One segment above it keeps
        // the whole session, wherever it stands in the list.
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("8000 bytes") << QList<qint64>{8000} << false;
        QTest::newRow("8001 bytes") << QList<qint64>{8001} << true;
        QTest::newRow("no segments") << QList<qint64>{} << false;
        QTest::newRow("missing") << QList<qint64>{-1, -1} << false;
        QTest::newRow("small then large") << QList<qint64>{100, 9000} << true;
        QTest::newRow("missing then large") << QList<qint64>{-1, 8001} << true;
    }
    // Entry i of sizes becomes S-part(i+1).caf, so {-1, 8001} names two segments but makes only
    // S-part2.caf. The session is loaded once, then both the result and the folder are checked,
    // because a dropped session must also lose its files.
    void loadAllKeepsOnlySessionsWithContent() {
        QFETCH(QList<qint64>, sizes);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QStringList names;
        for (int i = 0; i < sizes.size(); ++i) {
            names.append(QStringLiteral("S-part%1.caf").arg(i + 1));
            if (sizes[i] >= 0)
                makeFile(dir.filePath(names.last()), sizes[i]);
        }
        RecordingSession s = session(names);
        // A big clip of the first segment, and one whose part names no segment.
        s.callClips = QList<CallClip>{
            {QStringLiteral("S-part1.caf"), QStringLiteral("S-part1-call1.caf"), 0},
            {QStringLiteral("S-part9.caf"), QStringLiteral("S-part9-call1.caf"), 0}};
        // Both clips are far above the 8000 byte limit, so every row expected to be dropped would
        // be kept if clips counted as content.
        makeFile(dir.filePath(QStringLiteral("S-part1-call1.caf")), 50000);
        makeFile(dir.filePath(QStringLiteral("S-part9-call1.caf")), 50000);
        makeFile(dir.filePath(QStringLiteral("unrelated.caf")), 10);
        saveSession(s, dir.path());

        const QList<RecordingSession> loaded = loadAll(dir.path());
        QCOMPARE(loaded.size(), kept ? 1 : 0);
        const QString record = DocumentCoding::uuidText(s.id) + QStringLiteral(".json");
        QCOMPARE(entries(dir.path()).contains(record), kept);
        // These two stay whether or not the session is kept: one clip's part is not among the
        // segments and the other file is not in the record, so neither counts as the session's
        // own.
        QVERIFY(entries(dir.path()).contains(QStringLiteral("S-part9-call1.caf")));
        QVERIFY(entries(dir.path()).contains(QStringLiteral("unrelated.caf")));
        if (kept) {
            QCOMPARE(loaded.first(), s);
        } else {
            // With no segment at all, the first clip belongs to none and stays.
            QStringList expected{QStringLiteral("S-part9-call1.caf"),
                                 QStringLiteral("unrelated.caf")};
            // In the 8000 byte row the record, S-part1.caf and its clip go, leaving two files.
            // With no segments the clip of S-part1.caf has no segment to belong to, so three
            // remain. Prepending keeps the list in name order.
            if (sizes.isEmpty())
                expected.prepend(QStringLiteral("S-part1-call1.caf"));
            QCOMPARE(entries(dir.path()), expected);
        }
    }

    // A record that cannot be read may still matter to someone, so loading must neither return it
    // nor touch it. The second pass shows that the first one did not rename or alter the files in
    // a way that changes the outcome.
    void unreadableRecordsAreSkippedAndLeftAlone() {
        QTemporaryDir dir;
        // The valid start time shared by most records, so that each fails for the one reason its
        // file name gives.
        const QByteArray rest = "\"startedAt\":\"2026-05-01T09:15:07Z\"";
        const QMap<QString, QByteArray> records{
            {QStringLiteral("malformed.json"), "{\"id\":"},
            {QStringLiteral("no-segments.json"),
             "{\"id\":\"5A1E0C2D-1111-4222-8333-444455556666\"," + rest + "}"},
            {QStringLiteral("clip-no-offset.json"),
             "{\"id\":\"5A1E0C2D-1111-4222-8333-444455556667\"," + rest +
                 ",\"segmentFiles\":[],\"callClips\":[{\"part\":\"a\","
                 "\"file\":\"b\"}]}"},
            {QStringLiteral("bad-date.json"),
             "{\"id\":\"5A1E0C2D-1111-4222-8333-444455556668\",\"startedAt\":"
             "\"yesterday\",\"segmentFiles\":[]}"},
            // Capital extension: not a record at all, even though it reads.
            {QStringLiteral("5A1E0C2D-1111-4222-8333-444455556669.JSON"),
             "{\"id\":\"5A1E0C2D-1111-4222-8333-444455556669\"," + rest + ",\"segmentFiles\":[]}"},
        };
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            QFile f(dir.filePath(it.key()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        for (int launch = 0; launch < 2; ++launch) {
            QVERIFY(loadAll(dir.path()).isEmpty());
            QCOMPARE(entries(dir.path()), QStringList(records.keys()));
        }
    }

    // Expected order by start: 09:05, the two at 09:10, then 09:30. All four sessions name the
    // same 9000 byte segment, which is enough to keep each of them.
    void loadAllSortsByStartStably() {
        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral("big.caf")), 9000);
        RecordingSession late = session({QStringLiteral("big.caf")}, 30);
        RecordingSession tieA = session({QStringLiteral("big.caf")}, 10);
        RecordingSession tieB = session({QStringLiteral("big.caf")}, 10);
        RecordingSession early = session({QStringLiteral("big.caf")}, 5);
        // Records are named after the id, so fixed ids fix the listing order of the tied pair:
        // 1000... comes before 2000...
        tieA.id = QUuid::fromString(QStringLiteral("10000000-0000-4000-8000-000000000000"));
        tieB.id = QUuid::fromString(QStringLiteral("20000000-0000-4000-8000-000000000000"));
        tieB.startedAt = tieB.startedAt.addMSecs(700); // same whole second on disk
        // tieB is saved before tieA, so the order of saving cannot produce the expected result by
        // accident.
        for (const auto &s : {late, tieB, early, tieA})
            saveSession(s, dir.path());
        // The 700 ms are lost on disk, so the expected tieB must lose them as well to compare
        // equal.
        tieB.startedAt = tieA.startedAt;
        // Ties keep the listing's order, which is by name.
        QCOMPARE(loadAll(dir.path()), (QList<RecordingSession>{early, tieA, tieB, late}));
    }

    // None of these files is created: the three lists are worked out from the record alone,
    // without checking the disk.
    void clipListsFollowSegments() {
        QTemporaryDir dir;
        const QString f = dir.path() + QLatin1Char('/');
        RecordingSession s =
            session({QStringLiteral("p1.caf"), QStringLiteral("p2.caf"), QStringLiteral("p3.caf")});
        // The clips are deliberately out of segment order, and the one for nowhere.caf matches no
        // segment, so it must appear in neither list.
        s.callClips =
            QList<CallClip>{{QStringLiteral("p2.caf"), QStringLiteral("p2-call1.caf"), 1.5},
                            {QStringLiteral("p1.caf"), QStringLiteral("p1-call1.caf"), 0},
                            {QStringLiteral("nowhere.caf"), QStringLiteral("lost.caf"), 3},
                            {QStringLiteral("p2.caf"), QStringLiteral("p2-call2.caf"), 7}};
        // callFiles maps a segment straight to a single clip and has no offset. Such a clip is
        // placed after those from callClips, at offset 0; the entry for gone.caf is dropped.
        s.callFiles =
            QMap<QString, QString>{{QStringLiteral("p2.caf"), QStringLiteral("old2.caf")},
                                   {QStringLiteral("gone.caf"), QStringLiteral("old9.caf")}};
        QCOMPARE(segmentURLs(s, dir.path()),
                 (QStringList{f + QStringLiteral("p1.caf"), f + QStringLiteral("p2.caf"),
                              f + QStringLiteral("p3.caf")}));
        // One inner list per segment, at the same index. p3.caf has no clips but keeps an empty
        // list, otherwise later segments would be paired with the wrong clips.
        const QList<QList<ClipFile>> expected{{{f + QStringLiteral("p1-call1.caf"), 0}},
                                              {{f + QStringLiteral("p2-call1.caf"), 1.5},
                                               {f + QStringLiteral("p2-call2.caf"), 7},
                                               {f + QStringLiteral("old2.caf"), 0}},
                                              {}};
        QCOMPARE(clipsPerSegment(s, dir.path()), expected);
        QCOMPARE(allFiles(s, dir.path()),
                 (QStringList{f + QStringLiteral("p1.caf"), f + QStringLiteral("p2.caf"),
                              f + QStringLiteral("p3.caf"), f + QStringLiteral("p1-call1.caf"),
                              f + QStringLiteral("p2-call1.caf"),
                              f + QStringLiteral("p2-call2.caf"), f + QStringLiteral("old2.caf")}));
    }

    // Names from a record reach only the journal folder.
    void namesAreReducedToTheirLastComponent() {
        // A file called outside.caf exists both in the journal folder and one level above, so a
        // name that escaped the folder would hit a real file.
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("In Progress"));
        QDir().mkpath(folder);
        makeFile(root.filePath(QStringLiteral("outside.caf")), 9000);
        makeFile(folder + QStringLiteral("/outside.caf"), 9000);
        // The first name is cut down to outside.caf. The other three have no usable last component
        // and are left out, rather than pointing at a folder.
        RecordingSession s = session({QStringLiteral("../outside.caf"), QStringLiteral(".."),
                                      QStringLiteral(""), QStringLiteral("sub/.")});
        // The first clip has a usable file name, but its part is a segment that was left out. The
        // second belongs to a segment that was kept, but its own file name is unusable. Neither
        // adds a file.
        s.callClips = QList<CallClip>{{QStringLiteral(".."), QStringLiteral("../../etc.caf"), 0},
                                      {QStringLiteral("../outside.caf"), QStringLiteral(".."), 0}};
        QCOMPARE(segmentURLs(s, folder), QStringList{folder + QStringLiteral("/outside.caf")});
        QCOMPARE(allFiles(s, folder), QStringList{folder + QStringLiteral("/outside.caf")});
        QVERIFY(hasContent(s, folder));
        removeSession(s, folder);
        QVERIFY(QFile::exists(root.filePath(QStringLiteral("outside.caf"))));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/outside.caf")));
    }

    // Audio can be got back from the trash while the record is deleted outright. d2.caf does not
    // exist, and that must not keep the other files or the record from going.
    void discardMovesAudioToTheTrashAndDeletesTheRecord() {
        QTemporaryDir dir;
        RecordingSession s = session({QStringLiteral("d1.caf"), QStringLiteral("d2.caf")});
        s.callClips =
            QList<CallClip>{{QStringLiteral("d1.caf"), QStringLiteral("d1-call1.caf"), 0}};
        makeFile(dir.filePath(QStringLiteral("d1.caf")), 9000);
        makeFile(dir.filePath(QStringLiteral("d1-call1.caf")), 100); // d2.caf is already gone
        saveSession(s, dir.path());
        discardSession(s, dir.path());
        QVERIFY(entries(dir.path()).isEmpty());
        // The home trash of the freedesktop.org layout, where trashed files lie under Trash/files.
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Trash/files");
        QVERIFY(entries(trash).contains(QStringLiteral("d1.caf")));
        QVERIFY(entries(trash).contains(QStringLiteral("d1-call1.caf")));

        // With every audio file gone, the record still goes.
        saveSession(s, dir.path());
        discardSession(s, dir.path());
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // The sum is 16000 + 8000 + 160 frames at 16000 per second: 1 + 0.5 + 0.01 = 1.51. The missing
    // file and the junk one add nothing and do not stop the sum, and the one second clip is not
    // counted.
    void durationSumsReadableSegments() {
        QTemporaryDir dir;
        writeCaf(dir.filePath(QStringLiteral("a.caf")), 16000);
        writeCaf(dir.filePath(QStringLiteral("b.caf")), 8000);
        writeCaf(dir.filePath(QStringLiteral("tiny.caf")), 160); // too small to join, still counted
        makeFile(dir.filePath(QStringLiteral("junk.caf")), 20000);
        // Leaves an empty clip.caf in place, so the writer has to accept a path that already
        // exists.
        makeFile(dir.filePath(QStringLiteral("clip.caf")), 0);
        writeCaf(dir.filePath(QStringLiteral("clip.caf")), 16000);
        RecordingSession s = session({QStringLiteral("a.caf"), QStringLiteral("missing.caf"),
                                      QStringLiteral("junk.caf"), QStringLiteral("b.caf"),
                                      QStringLiteral("tiny.caf")});
        s.callClips = QList<CallClip>{{QStringLiteral("a.caf"), QStringLiteral("clip.caf"), 0}};
        // sessionDuration() is asynchronous; waitFor() runs an event loop until the result is
        // there.
        QCOMPARE(QCoro::waitFor(sessionDuration(s, dir.path())), 1.51);
        QCOMPARE(QCoro::waitFor(sessionDuration(session({}), dir.path())), 0.0);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
QUILLORY_TEST_MAIN(TestRecordingJournal)
#include "tst_recordingjournal.moc"

/*
 * Runs the tool's store and journal listings on data folders built in temporary directories, and
 * checks what they print and what they change on disk. Listing is more than reading: interrupted
 * maps show as failed, and records of recordings without usable audio are deleted. That makes the
 * folder's lock matter, so the later tests hold the lock, or leave a stale lock file, and check
 * whether the tool goes ahead. The data itself lies in the subfolder "Quillory" of the directory
 * passed to the tool.
 */
#include "TestMain.h"
#include "ToolRun.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Run = ToolRun;

Run tool(const QString &dataDir, const QStringList &args) {
    return runToolIn(dataDir, args);
}

// Copies a tree, hidden files included; without NoDotAndDotDot the recursion would enter the
// folder itself and its parent. A failed QVERIFY marks the test as failed but returns from this
// call alone.
void copyFolder(const QString &from, const QString &to) {
    QDir().mkpath(to);
    for (const QFileInfo &info :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), to + QLatin1Char('/') + info.fileName());
        else
            QVERIFY(QFile::copy(info.filePath(), to + QLatin1Char('/') + info.fileName()));
    }
}

} // namespace

class TestDataTools : public QObject {
    Q_OBJECT
private slots:
    void storeListPrintsRepairedStates() {
        QTemporaryDir dir;
        // A copy, because the tool may write to the folder it opens and the fixture must stay as
        // it is.
        copyFolder(QStringLiteral(QUILLORY_FIXTURES "/library-repair"), dir.path());
        const Run r = tool(dir.path(), {QStringLiteral("store"), QStringLiteral("list")});
        QCOMPARE(r.status, 0);
        // Tabs part id, state, title and, for the failed maps, a message. The rows are not in id
        // order (6 comes before 1, 8 before 7), so comparing the whole text checks the order too.
        const QString expected =
            QStringLiteral("maps (6):\n"
                           "A1000000-0000-4000-8000-000000000006\tidle\tBuilt map\n"
                           "A1000000-0000-4000-8000-000000000001\tfailed\tWeekly sync\t"
                           "Processing was interrupted. Retry to finish it.\n"
                           "A1000000-0000-4000-8000-000000000002\tfailed\tCall notes\t"
                           "Processing was interrupted. Retry to finish it.\n"
                           "A1000000-0000-4000-8000-000000000003\tfailed\tTyped and spoken\t"
                           "This recording was saved but not processed yet. Retry to finish it.\n"
                           "A1000000-0000-4000-8000-000000000004\tidle\tEmpty map\n"
                           "A1000000-0000-4000-8000-000000000005\tfailed\tBroken build\t"
                           "The note writer returned no map.\n"
                           "trash (2):\n"
                           "A1000000-0000-4000-8000-000000000008\tidle\tOld idea\n"
                           "A1000000-0000-4000-8000-000000000007\tfailed\tOlder idea\t"
                           "Processing was interrupted. Retry to finish it.\n");
        QCOMPARE(r.out, expected);
    }

    void journalListPrintsUnfinishedSessions() {
        QTemporaryDir dir;
        const QString journal =
            RecordingJournal::journalFolderIn(dir.filePath(QStringLiteral("Quillory")));
        RecordingSession kept;
        kept.id = QUuid::fromString(QStringLiteral("5A1E0C2D-1111-4222-8333-444455556666"));
        kept.startedAt = QDateTime(QDate(2026, 5, 1), QTime(9, 15, 7), Qt::UTC);
        kept.segmentFiles = {QStringLiteral("k1.caf")};
        kept.callClips =
            QList<CallClip>{{QStringLiteral("k1.caf"), QStringLiteral("k1-call1.caf"), 1}};
        CafWriter writer;
        QVERIFY(writer.open(journal + QStringLiteral("/k1.caf")));
        // 24000 samples come out as 1.50s below, which is 16000 samples a second.
        const QList<int16_t> samples(24000, 7);
        writer.write(samples.constData(), samples.size());
        QVERIFY(writer.close());
        RecordingSession empty;
        // No e1.caf is ever written, so this session has a record but no audio.
        empty.segmentFiles = {QStringLiteral("e1.caf")};
        RecordingJournal::saveSession(kept, journal);
        RecordingJournal::saveSession(empty, journal);

        const Run r = tool(dir.path(), {QStringLiteral("journal"), QStringLiteral("list")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QString(QStringLiteral(
                            "unfinished recordings (1):\n"
                            "5A1E0C2D-1111-4222-8333-444455556666\t2026-05-01T09:15:07Z\t"
                            "map=new\tsegments=1\tclips=1\tduration=1.50s\n")));
        // The header counted one session, and the listing removed the other's record from the
        // disk.
        QVERIFY(!QFile::exists(RecordingJournal::recordPath(empty, journal)));
    }

    // A second copy on a folder in use says so and leaves it alone.
    void secondCopyIsRefused() {
        QTemporaryDir dir;
        copyFolder(QStringLiteral(QUILLORY_FIXTURES "/library-repair"), dir.path());
        // A recording the running copy has just begun: not yet 8000 bytes.
        const QString journal =
            RecordingJournal::journalFolderIn(dir.filePath(QStringLiteral("Quillory")));
        RecordingSession recording;
        recording.segmentFiles = {QStringLiteral("r1.caf")};
        // The temporary QFile closes at the end of the statement and leaves an empty file.
        QFile(journal + QStringLiteral("/r1.caf")).open(QIODevice::WriteOnly);
        RecordingJournal::saveSession(recording, journal);
        // Optional, so that reset() can drop the lock halfway through the test.
        std::optional<DataFolderLock> held;
        held.emplace(dir.filePath(QStringLiteral("Quillory")));
        QVERIFY(held->tryLock());

        const Run listed = tool(dir.path(), {QStringLiteral("store"), QStringLiteral("list")});
        QCOMPARE(listed.status, 1);
        QVERIFY2(
            listed.err.contains(QStringLiteral("Quillory is already running with the data folder")),
            qPrintable(listed.err));
        QVERIFY(listed.out.isEmpty());
        QCOMPARE(tool(dir.path(), {QStringLiteral("journal"), QStringLiteral("list")}).status, 1);
        // The record is still there: the refused runs stopped before the clean-up that removes it
        // once the lock is free.
        QVERIFY(QFile::exists(RecordingJournal::recordPath(recording, journal)));

        const Run app =
            runProgram(QStringLiteral(QUILLORY_APP), {QStringLiteral("--data-dir"), dir.path()});
        QCOMPARE(app.status, 1);
        QVERIFY2(app.err.contains(QStringLiteral("Quillory is already running")),
                 qPrintable(app.err));

        held.reset();
        QCOMPARE(tool(dir.path(), {QStringLiteral("store"), QStringLiteral("list")}).status, 0);
        // Same folder, lock free: now the record goes, which shows that it was the lock that kept
        // it above.
        QVERIFY(!QFile::exists(RecordingJournal::recordPath(recording, journal)));
    }

    void staleLockOfAFinishedProcessIsTakenOver() {
        QTemporaryDir dir;
        // A lock file naming a process that no longer runs.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        // processId() is 0 when no program is running; 999999 then takes its place.
        const qint64 pid = gone.processId() > 0 ? gone.processId() : 999999;
        QDir().mkpath(dir.filePath(QStringLiteral("Quillory")));
        QFile lock(dir.filePath(QStringLiteral("Quillory/")) + DataFolderLock::fileName());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nquillory\n\n");
        lock.close();
        // The lock file's presence alone does not refuse the tool; a lock held by a live process,
        // as in the test before, does.
        QCOMPARE(tool(dir.path(), {QStringLiteral("store"), QStringLiteral("list")}).status, 0);
    }
};

QUILLORY_TEST_MAIN(TestDataTools)
#include "tst_datatools.moc"

#include "FileContents.h"
#include "TestMain.h"
#include "TestMount.h"
#include "ToolRun.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

namespace {

const QDateTime created(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

MindMapDocument document(const QString &title, bool trashed = false) {
    MindMapDocument d;
    d.title = title;
    d.createdAt = created;
    d.updatedAt = created;
    Recording r;
    r.date = created;
    r.audioFileName = title + QStringLiteral(".m4a");
    r.transcript = QStringLiteral("words");
    r.duration = 3;
    d.recordings = {r};
    if (trashed)
        d.deletedAt = created.addDays(1);
    return d;
}

void writeDocument(const QString &dataFolder, const MindMapDocument &d) {
    QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/Maps")) &&
            QDir().mkpath(dataFolder + QStringLiteral("/Audio")));
    QFile file(dataFolder + QStringLiteral("/Maps/") + DocumentCoding::uuidText(d.id) +
               QStringLiteral(".json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
    QFile audio(dataFolder + QStringLiteral("/Audio/") + d.recordings[0].audioFileName);
    QVERIFY(audio.open(QIODevice::WriteOnly));
}

// Every file of the folder with its content, to compare before and after.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, contents(dir.filePath(name)));
    return files;
}

bool fill(const QString &folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

} // namespace

// The tool reports what it could not do: on a full disk and on a "Maps"
// folder that cannot be written, every verb that changes a document exits 1
// with the system's reason and leaves the files as they were.
class TestFaultVerbs : public QObject {
    Q_OBJECT

private slots:
    void verbsThatCannotWriteFail_data() {
        QTest::addColumn<bool>("fullDisk");
        // LIVE and TRASHED stand for the ids, FILE for an audio file elsewhere
        QTest::addColumn<QStringList>("verb");
        const QList<QStringList> verbs{
            {QStringLiteral("store"), QStringLiteral("rename"), QStringLiteral("LIVE"),
             QStringLiteral("New title")},
            {QStringLiteral("store"), QStringLiteral("mask"), QStringLiteral("LIVE")},
            {QStringLiteral("store"), QStringLiteral("color"), QStringLiteral("LIVE"),
             QStringLiteral("2")},
            {QStringLiteral("store"), QStringLiteral("discard-unbuilt"), QStringLiteral("LIVE")},
            {QStringLiteral("store"), QStringLiteral("trash"), QStringLiteral("LIVE")},
            {QStringLiteral("store"), QStringLiteral("restore"), QStringLiteral("TRASHED")},
            {QStringLiteral("add-text"), QStringLiteral("A note")},
            {QStringLiteral("add-text"), QStringLiteral("A note"), QStringLiteral("--into"),
             QStringLiteral("LIVE")},
            {QStringLiteral("import"), QStringLiteral("FILE")},
        };
        for (const bool fullDisk : {true, false})
            for (const QStringList &verb : verbs)
                QTest::addRow("%s: %s", fullDisk ? "full disk" : "read-only Maps",
                              qPrintable(verb.join(QLatin1Char(' '))))
                    << fullDisk << verb;
        QTest::addRow("read-only Maps: store empty-trash")
            << false << QStringList{QStringLiteral("store"), QStringLiteral("empty-trash")};
    }

    void verbsThatCannotWriteFail() {
        QFETCH(bool, fullDisk);
        QFETCH(QStringList, verb);
        const auto disk = TestMount::smallDisk(512);
        QVERIFY(disk->isMounted());
        const QString data = disk->path() + QStringLiteral("/Quillory");
        const MindMapDocument live = document(QStringLiteral("Live"));
        const MindMapDocument trashed = document(QStringLiteral("Trashed"), true);
        writeDocument(data, live);
        writeDocument(data, trashed);
        QCOMPARE(runToolIn(disk->path(), {QStringLiteral("store"), QStringLiteral("list")}).status,
                 0); // folders made
        verb.replaceInStrings(QStringLiteral("LIVE"), DocumentCoding::uuidText(live.id));
        verb.replaceInStrings(QStringLiteral("TRASHED"), DocumentCoding::uuidText(trashed.id));
        QTemporaryDir elsewhere;
        const QString audioFile = elsewhere.filePath(QStringLiteral("talk.m4a"));
        {
            QFile file(audioFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(200000, 'a'));
        }
        verb.replaceInStrings(QStringLiteral("FILE"), audioFile);

        std::unique_ptr<TestMount> readOnly;
        if (fullDisk)
            QVERIFY(fill(disk->path()));
        else
            QVERIFY((readOnly = TestMount::readOnlyInPlace(data + QStringLiteral("/Maps")))
                        ->isMounted());
        const auto maps = snapshot(data + QStringLiteral("/Maps"));
        const auto audio = snapshot(data + QStringLiteral("/Audio"));

        const ToolRun run = runToolIn(disk->path(), verb);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(fullDisk ? QStringLiteral("No space left on device")
                                           : QStringLiteral("Read-only file system")),
                 qPrintable(run.err));
        QVERIFY2(!run.out.contains(QStringLiteral("changed")) &&
                     !run.out.contains(QStringLiteral("trashed")) &&
                     !run.out.contains(QStringLiteral("restored")) &&
                     !run.out.contains(QStringLiteral("deleted 1")),
                 qPrintable(run.out));
        QCOMPARE(snapshot(data + QStringLiteral("/Maps")), maps);
        QCOMPARE(snapshot(data + QStringLiteral("/Audio")), audio);
    }

    // Verbs that build or join say why they could not, on standard error,
    // and exit 1: a document whose steps cannot be stored, a recording
    // joined into a folder that takes nothing.
    void failingVerbsSayWhy_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("process, full disk") << "process" << true;
        QTest::newRow("process, read-only Maps") << "process" << false;
        // (A full disk still takes the pieces as links, which is no failure.)
        QTest::newRow("journal finalize, read-only Audio") << "journal finalize" << false;
    }
    void failingVerbsSayWhy() {
        QFETCH(QString, verb);
        QFETCH(bool, fullDisk);
        const auto disk = TestMount::smallDisk(2048);
        QVERIFY(disk->isMounted());
        const QString data = disk->path() + QStringLiteral("/Quillory");
        QStringList args;
        QString target; // the folder made read-only
        if (verb == QLatin1String("process")) {
            QCOMPARE(runToolIn(disk->path(), {QStringLiteral("add-text"),
                                              QStringLiteral("We ship the beta on Monday.")})
                         .status,
                     0);
            args = {QStringLiteral("process"), QStringLiteral("--engine"), QStringLiteral("apple")};
            target = data + QStringLiteral("/Maps");
        } else {
            const QString journal = data + QStringLiteral("/In Progress");
            target = data + QStringLiteral("/Audio");
            QVERIFY(QDir().mkpath(journal) && QDir().mkpath(target));
            RecordingSession session;
            session.segmentFiles = {QStringLiteral("s1.caf")};
            CafWriter segment;
            const std::vector<qint16> tone(16000 * 2, 3000);
            QVERIFY(segment.open(journal + QStringLiteral("/s1.caf")) &&
                    segment.write(tone.data(), qint64(tone.size())) && segment.close());
            RecordingJournal::saveSession(session, journal);
            args = {QStringLiteral("journal"), QStringLiteral("finalize"),
                    DocumentCoding::uuidText(session.id), QStringLiteral("--to"), target};
        }
        std::unique_ptr<TestMount> readOnly;
        if (fullDisk)
            QVERIFY(fill(disk->path()));
        else
            QVERIFY((readOnly = TestMount::readOnlyInPlace(target))->isMounted());

        const ToolRun run = runToolIn(disk->path(), args);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(fullDisk ? QStringLiteral("No space left on device")
                                           : QStringLiteral("Read-only file system")),
                 qPrintable(run.err));
        QVERIFY2(!run.out.contains(QStringLiteral("duration")), qPrintable(run.out));
    }

    // The data folder is made the user's alone: a new one at once, an
    // existing one opened wider at the next start; the files written in it
    // are too.
    void dataFolderIsPrivate_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new folder") << false;
        QTest::newRow("existing folder") << true;
    }
    void dataFolderIsPrivate() {
        QFETCH(bool, existing);
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("Quillory"));
        if (existing) {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
        }
        const ToolRun run =
            runToolIn(home.path(), {QStringLiteral("add-text"), QStringLiteral("A note")});
        QCOMPARE(run.status, 0);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(data).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        const QStringList documents = QDir(data + QStringLiteral("/Maps")).entryList(QDir::Files);
        QCOMPARE(documents.size(), 1);
        QVERIFY(
            ::stat(QFile::encodeName(data + QStringLiteral("/Maps/") + documents[0]).constData(),
                   &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // The kernel lets go of the data folder's lock when its holder dies,
    // however it dies: the next start takes it at once. While it lives, the
    // message names it.
    void lockOfAKilledProcessIsTakenAtOnce() {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("Quillory"));
        QVERIFY(QDir().mkpath(data));
        const QString lock = data + QLatin1Char('/') + DataFolderLock::fileName();
        // A holder of the same kind of lock that writes its process id once
        // it holds the lock, as the program does: written before, a tool
        // started in between could take the lock and leave its own id.
        QProcess holder;
        holder.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec 9>>'%1' && flock 9 && echo $$ > '%1' && exec sleep 120")
                          .arg(lock)});
        QVERIFY(holder.waitForStarted());
        ToolRun refused;
        QVERIFY(QTest::qWaitFor(
            [&] {
                refused = runToolIn(home.path(), {QStringLiteral("store"), QStringLiteral("list")});
                // Between taking the lock and writing its id, the holder's
                // file still names an earlier tool.
                return refused.status == 1 &&
                       refused.err.contains(QStringLiteral("(process %1)").arg(holder.processId()));
            },
            10000));
        QVERIFY2(refused.err.contains(QStringLiteral("(process %1)").arg(holder.processId())),
                 qPrintable(refused.err));

        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        const ToolRun taken =
            runToolIn(home.path(), {QStringLiteral("store"), QStringLiteral("list")});
        QCOMPARE(taken.status, 0);
    }
};

QUILLORY_TEST_MAIN(TestFaultVerbs)
#include "tst_faultverbs.moc"

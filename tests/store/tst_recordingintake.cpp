/*
 * Takes recording sessions from the journal through the store's intake and checks where they end
 * up: a live document, a document in the Trash, or the system Trash. Most tests write a session
 * record and its segment files into the journal, then run saveUnfinished, discardUnfinished,
 * fileSession or trashSession. They then compare the journal folder, the audio folder, the store's
 * lists and the processing queue. Each test has a rig of its own, whose scripted services answer
 * at once. The last two tests open a second store on the same data folder to play the next launch,
 * so what they see there comes from disk.
 */
#include "ManualClock.h"
#include "ScriptedServices.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "ToolRun.h"
#include "capture/RecordingJournal.h"
#include "platform/async/RunToEnd.h"
#include "platform/audio/CafWriter.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int rate = 16000;
// Expected as the date of filed recordings and as createdAt of a trashed session, so it must
// differ from the time at which the test runs.
const QDateTime startedAt =
    QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00Z"), Qt::ISODate);

bool writeCaf(const QString &path, double seconds) {
    std::vector<qint16> samples(size_t(seconds * rate));
    // Integer division flips the sign every 20 samples: 0 to 19 are -8000, 20 to 39 are 8000. A
    // period of 40 samples at 16000 per second is a 400 Hz square wave, never silence.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16((i / 20) % 2 ? 8000 : -8000);
    CafWriter writer;
    return writer.open(path) && writer.write(samples.data(), qint64(samples.size())) &&
           writer.close();
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Hidden files are listed too, so a leftover dot file makes a comparison with an empty list fail.
// A folder that does not exist also gives an empty list.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The folder in which the freedesktop Trash keeps the files themselves. Nothing in this class
// empties it between tests, so a check that a name is absent needs a name no other test sends
// there.
QString systemTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files");
}

} // namespace

class TestRecordingIntake : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreRig> m_rig;

    // Valid only while the rig exists: between init and cleanup, or until a test resets m_rig
    // itself.
    MindMapStore &store() { return *m_rig->store; }
    QString journal() { return store().recordings()->journalDir(); }

    // A session in the journal whose segments are written by the caller.
    RecordingSession session(const QStringList &segments,
                             const std::optional<QUuid> &mapId = std::nullopt) {
        RecordingSession s;
        s.mapId = mapId;
        s.startedAt = startedAt;
        s.segmentFiles = segments;
        // Only the record is written here. The returned session has the same id, which is how
        // recordExists finds that record again.
        RecordingJournal::saveSession(s, journal());
        return s;
    }
    QString journalFile(const QString &name) { return journal() + QStringLiteral("/") + name; }
    // An audio file already in the audio folder, as finalizing leaves it.
    QString audioFile(const QString &name) {
        const QString path = store().audioDir() + QStringLiteral("/") + name;
        // These bytes are not audio. That is enough for fileSession and trashSession, whose
        // callers pass the duration along with the files.
        writeBytes(path, QByteArray(5000, 'a'));
        return path;
    }
    // Saves a document that was built from its single recording and returns it as saved, so a test
    // can later compare the stored one with it field by field. With trashed set it lands in the
    // Trash instead of the live list.
    MindMapDocument liveDocument(const QString &title, bool trashed = false) {
        MindMapDocument d;
        d.title = title;
        // One day before startedAt, so a later check that updatedAt is after startedAt passes only
        // if filing has moved it.
        d.createdAt = d.updatedAt = startedAt.addDays(-1);
        Recording earlier;
        earlier.audioFileName = QStringLiteral("earlier.m4a");
        earlier.transcript = QStringLiteral("earlier");
        d.recordings = {earlier};
        d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, title}};
        d.note.overview = QStringLiteral("overview");
        // The earlier recording counts as built, which leaves a newly filed one as the only
        // unbuilt recording.
        d.builtRecordingIds = QList<QUuid>{earlier.id};
        if (trashed)
            d.deletedAt = startedAt;
        store().save(d);
        return d;
    }
    bool recordExists(const RecordingSession &s) {
        return QFile::exists(RecordingJournal::recordPath(s, journal()));
    }

private slots:
    void init() {
        // Settings are shared by the whole process and would otherwise carry over from the test
        // before.
        UserDefaults::shared().clear();
        m_rig = std::make_unique<StoreRig>(QStringLiteral("Quillory"));
        m_rig->fake->instantTranscript = ScriptedServices::transcriptOf;
        m_rig->fake->instantNote = ScriptedServices::noteFor;
        QVERIFY(QDir().mkpath(systemTrash()));
    }
    // Also runs after a test that has already reset the rig, where a second reset does nothing.
    void cleanup() { m_rig.reset(); }

    // Build Map of a session whose join fails (its second segment is not
    // audio): its raw files are filed into one new document, one recording
    // each with half of the duration, and that document is built once.
    void rawFilesOfAFailedJoinMakeOneDocument() {
        const RecordingSession s = session({QStringLiteral("s1.caf"), QStringLiteral("s2.caf")});
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), 2.0));
        // Big enough to be taken as a piece of the recording, yet unreadable, so the join fails
        // instead of leaving the piece out.
        QVERIFY(writeBytes(journalFile(QStringLiteral("s2.caf")), QByteArray(9000, 'x')));
        // The store was opened in init, before the record was written, so the session is put into
        // its list by hand. Without this the check for an empty list would prove nothing.
        store().recordings()->setUnfinishedRecordings({s});

        Async::runToEnd(store().recordings()->saveUnfinished(s));
        QVERIFY(store().recordings()->unfinishedRecordings().isEmpty());
        QCOMPARE(store().maps().size(), 1);
        const MindMapDocument d = store().maps()[0];
        QCOMPARE(d.title, QStringLiteral("Untitled Quillory"));
        QCOMPARE(d.recordings.size(), 2);
        // The readable 2.0 seconds are shared evenly over the two files, 2.0 / 2 = 1.0 each,
        // although s1.caf alone holds all of them.
        for (const Recording &r : d.recordings) {
            QCOMPARE(r.duration, 1.0); // the unreadable segment adds nothing
            QCOMPARE(r.date, startedAt);
            // The raw piece keeps its extension; a successful join would have left an .m4a file.
            QVERIFY(r.audioFileName.endsWith(QStringLiteral(".caf")));
            QVERIFY(QFile::exists(store().audioDir() + QStringLiteral("/") + r.audioFileName));
            QCOMPARE(r.transcript, QString());
        }
        QVERIFY(!recordExists(s));
        QCOMPARE(filesIn(journal()), QStringList());

        // Processing goes on in the event loop after filing returns, so the counts below are final
        // only once the worker is gone. The copy in d was taken before that, with its transcripts
        // still empty.
        QVERIFY(QTest::qWaitFor([&] { return !store().processing()->hasWorker(); }));
        QCOMPARE(m_rig->fake->writings.size(), 1);
        QCOMPARE(m_rig->fake->transcriptions.size(), 2);
    }

    void filingFollowsTheTarget_data() {
        QTest::addColumn<QString>("target"); // "live", "trashed" or "none"
        QTest::newRow("live document") << "live";
        // A trashed target is not revived: filing makes a new document, as it does with no target
        // at all.
        QTest::newRow("document moved to the Trash") << "trashed";
        QTest::newRow("no document") << "none";
    }
    void filingFollowsTheTarget() {
        QFETCH(QString, target);
        std::optional<MindMapDocument> before;
        if (target != QStringLiteral("none"))
            before = liveDocument(QStringLiteral("Ideas"), target == QStringLiteral("trashed"));
        const RecordingSession s =
            session({QStringLiteral("s1.caf")}, before ? std::optional(before->id) : std::nullopt);
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), 1.0));
        const QString file = audioFile(QStringLiteral("JOINED.m4a"));

        // Called directly, without the join. The segment lasts 1.0 second, so finding 7.5 in the
        // document shows that the duration is the one passed in.
        const auto id = store().recordings()->fileSession(s, {file}, 7.5);
        QVERIFY(id);
        QVERIFY(!recordExists(s));
        QCOMPARE(filesIn(journal()), QStringList()); // the joined piece is deleted
        QCOMPARE(store().processing()->queue(), QList<QUuid>{*id});
        const MindMapDocument d = *store().findMap(*id);
        QCOMPARE(d.recordings.last().audioFileName, QStringLiteral("JOINED.m4a"));
        QCOMPARE(d.recordings.last().duration, 7.5);
        QVERIFY(d.updatedAt > startedAt);
        if (target == QStringLiteral("live")) {
            QCOMPARE(*id, before->id);
            QCOMPARE(d.title, before->title);
            QCOMPARE(d.nodes, before->nodes);
            QCOMPARE(d.note, before->note);
            QCOMPARE(d.recordings.size(), 2);
            // The build that follows has only the new recording to add; the nodes and the note are
            // still those of the earlier build.
            QCOMPARE(d.unbuiltRecordings(), QList<Recording>{d.recordings.last()});
            return;
        }
        QCOMPARE(d.title, QStringLiteral("Untitled Quillory"));
        QCOMPARE(d.recordings.size(), 1);
        // The trashed target is not in maps(), so the new document is the only one there in both
        // remaining rows.
        QCOMPARE(store().maps().size(), 1);
        if (before)
            QCOMPARE(*store().findDocument(before->id), *before); // the Trash copy is untouched
    }

    void unsavedSessionGoesToTheTrash_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::newRow("live document") << "live"
                                       << "Recording for \u201CIdeas\u201D";
        QTest::newRow("document in the Trash") << "trashed"
                                               << "Unsaved Recording";
        QTest::newRow("no document") << "none"
                                     << "Unsaved Recording";
    }
    void unsavedSessionGoesToTheTrash() {
        QFETCH(QString, target);
        QFETCH(QString, title);
        std::optional<MindMapDocument> before;
        if (target != QStringLiteral("none"))
            before = liveDocument(QStringLiteral("Ideas"), target == QStringLiteral("trashed"));
        const RecordingSession s =
            session({QStringLiteral("s1.caf")}, before ? std::optional(before->id) : std::nullopt);
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), 1.0));
        store().recordings()->setUnfinishedRecordings({s});
        // One in the row whose target is already in the Trash, zero in the others.
        const int trashBefore = int(store().trash().size());

        // The 10.0 seconds are split over the two files, which gives the 5.0 checked below.
        store().recordings()->trashSession(
            s, {audioFile(QStringLiteral("A.caf")), audioFile(QStringLiteral("B.caf"))}, 10.0);
        QVERIFY(store().recordings()->unfinishedRecordings().isEmpty());
        QCOMPARE(int(store().trash().size()), trashBefore + 1);
        // The newest deletion comes first: the other trashed document, if there is one, was
        // deleted at startedAt.
        const MindMapDocument d = store().trash()[0];
        QCOMPARE(d.title, title);
        QVERIFY(d.deletedAt);
        QCOMPARE(d.createdAt, startedAt);
        QCOMPARE(d.state, ProcessingState::failed(QStringLiteral(
                              "This recording hasn't been turned into a mind map yet.")));
        QCOMPARE(d.recordings.size(), 2);
        QCOMPARE(d.recordings[0].duration, 5.0);
        QCOMPARE(d.recordings[1].date, startedAt);
        QVERIFY(d.nodes.isEmpty());
        QCOMPARE(d.titleLocked, std::nullopt);
        QVERIFY(QFile::exists(store().documentPath(d.id)));
        // Unlike fileSession, trashing a session must not start a build.
        QVERIFY(store().processing()->queue().isEmpty());
        QVERIFY(!store().processing()->hasWorker());
        QVERIFY(!recordExists(s));
        if (before)
            QCOMPARE(*store().findDocument(before->id), *before);
    }

    // Nothing usable was recorded: no document, and the session's files go
    // to the system Trash.
    void sessionWithoutAudio() {
        const RecordingSession s = session({QStringLiteral("s1.caf")});
        QVERIFY(writeBytes(journalFile(QStringLiteral("s1.caf")), QByteArray(100, 'x')));
        store().recordings()->setUnfinishedRecordings({s});
        // With no audio files there is nothing to make a document of, so no id comes back, but the
        // record is cleared all the same.
        QCOMPARE(store().recordings()->fileSession(s, {}, 0), std::nullopt);
        QVERIFY(store().maps().isEmpty());
        QVERIFY(!recordExists(s));
        QVERIFY(filesIn(systemTrash()).contains(QStringLiteral("s1.caf")));
        QCOMPARE(store().recordings()->unfinishedRecordings().size(), 1); // filing does not drop it

        // The record and the segment are already gone by now; the call still has to take the
        // session off the list without making an empty document.
        store().recordings()->trashSession(s, {}, 0);
        QVERIFY(store().recordings()->unfinishedRecordings().isEmpty());
        QVERIFY(store().trash().isEmpty());
    }

    // A piece too small to be joined is not deleted with the session: it
    // goes to the system Trash, while the joined one is deleted.
    void unjoinedPiecesGoToTheTrash() {
        const RecordingSession s = session({QStringLiteral("big.caf"), QStringLiteral("tiny.caf")});
        QVERIFY(writeCaf(journalFile(QStringLiteral("big.caf")), 1.0));
        QVERIFY(writeCaf(journalFile(QStringLiteral("tiny.caf")), 0.05));
        Async::runToEnd(store().recordings()->saveUnfinished(s));
        QCOMPARE(store().maps().size(), 1);
        // The extension shows that the join went ahead with big.caf alone instead of falling back
        // to raw pieces.
        QVERIFY(store().maps()[0].recordings[0].audioFileName.endsWith(QStringLiteral(".m4a")));
        QCOMPARE(filesIn(journal()), QStringList());
        const QStringList trashed = filesIn(systemTrash());
        QVERIFY2(trashed.contains(QStringLiteral("tiny.caf")) &&
                     !trashed.contains(QStringLiteral("big.caf")),
                 qPrintable(trashed.join(QStringLiteral(", "))));
    }

    // The documents folder cannot be written while the session is filed
    // (a full or read-only disk): the session stays in the journal, with
    // its audio, and the next launch offers it again.
    void unwritableDocumentKeepsTheSession_data() {
        QTest::addColumn<bool>("build");
        QTest::newRow("Build Map") << true;
        QTest::newRow("Trash") << false;
    }
    void unwritableDocumentKeepsTheSession() {
        QFETCH(bool, build);
        const RecordingSession s = session({QStringLiteral("s1.caf")});
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), 1.0));
        // Even root cannot write into a folder that is a file.
        const QString maps = store().mapsDir();
        // The folder has to go first, since a file cannot be created at the path of an existing
        // folder.
        QVERIFY(QDir(maps).removeRecursively());
        QVERIFY(writeBytes(maps, "not a folder"));

        if (build)
            Async::runToEnd(store().recordings()->saveUnfinished(s));
        else
            Async::runToEnd(store().recordings()->discardUnfinished(s));
        QVERIFY(recordExists(s));
        QVERIFY(QFile::exists(journalFile(QStringLiteral("s1.caf"))));

        // Ends the fault, so that the next store can have a real folder at this path.
        QVERIFY(QFile::remove(maps));
        MindMapStore nextLaunch(m_rig->dir->filePath(QStringLiteral("Quillory")));
        m_rig->sync->setStore(&nextLaunch);
        QCOMPARE(nextLaunch.recordings()->unfinishedRecordings().size(), 1);
        // This test never called setUnfinishedRecordings, so the session can only have come from
        // the record on disk.
        QCOMPARE(nextLaunch.recordings()->unfinishedRecordings()[0].id, s.id);
    }

    // A kill right after the filed document was written and before the
    // journal let go of the session leaves both. The next launch, and the
    // tool's list, find the session's recording in the document: the
    // session is cleared, never offered again, and Build Map cannot file it
    // a second time.
    void sessionFiledBeforeAKillIsNotOfferedAgain_data() {
        QTest::addColumn<bool>("build");
        QTest::addColumn<bool>("joinable");
        QTest::newRow("Build Map, joined") << true << true;
        QTest::newRow("Build Map, raw pieces") << true << false;
        QTest::newRow("Trash, joined") << false << true;
    }
    // Imitates the kill by letting the filing finish and then putting back the journal files it
    // removed. The disk then holds both the document and the session.
    void sessionFiledBeforeAKillIsNotOfferedAgain() {
        QFETCH(bool, build);
        QFETCH(bool, joinable);
        const RecordingSession s = session({QStringLiteral("s1.caf"), QStringLiteral("s2.caf")});
        QVERIFY(writeCaf(journalFile(QStringLiteral("s1.caf")), 1.0));
        if (joinable)
            QVERIFY(writeCaf(journalFile(QStringLiteral("s2.caf")), 1.0));
        else
            QVERIFY(writeBytes(journalFile(QStringLiteral("s2.caf")), QByteArray(9000, 'x')));
        // What the journal holds until the session is cleared.
        QHash<QString, QByteArray> kept;
        // Read before filing, which deletes these files. The listing covers the session's record
        // as well as its segments.
        for (const QString &name : filesIn(journal())) {
            QFile f(journalFile(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            kept.insert(name, f.readAll());
        }
        store().recordings()->setUnfinishedRecordings({s});
        if (build)
            Async::runToEnd(store().recordings()->saveUnfinished(s));
        else
            Async::runToEnd(store().recordings()->discardUnfinished(s));
        QVERIFY(QTest::qWaitFor([&] { return !store().processing()->hasWorker(); }));
        QVERIFY(!recordExists(s));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QVERIFY(writeBytes(journalFile(it.key()), it.value()));
        const QList<MindMapDocument> &filed = build ? store().maps() : store().trash();
        QCOMPARE(filed.size(), 1);
        // A copy, because the store that owns the list is destroyed below.
        const MindMapDocument document = filed[0];
        // One file after a join, two for raw pieces; the next launch must find the same number.
        const qsizetype audioFiles = document.recordings.size();
        // The temporary folder is taken out of the rig first, as it would otherwise be deleted
        // together with the rig. From here on dir keeps the data alive.
        const std::unique_ptr<QTemporaryDir> dir = std::move(m_rig->dir);
        m_rig.reset();

        const QString data = dir->filePath(QStringLiteral("Quillory"));
        // The tool runs before any new store is opened, so the journal checks below show that
        // listing alone clears the filed session.
        const ToolRun listed =
            runToolIn(dir->path(), {QStringLiteral("journal"), QStringLiteral("list")});
        QCOMPARE(listed.status, 0);
        QCOMPARE(listed.out, QStringLiteral("unfinished recordings (0):\n"));
        QVERIFY(
            !QFile::exists(RecordingJournal::recordPath(s, data + QStringLiteral("/In Progress"))));
        QCOMPARE(filesIn(data + QStringLiteral("/In Progress")), QStringList());

        MindMapStore nextLaunch(data);
        QVERIFY(nextLaunch.recordings()->unfinishedRecordings().isEmpty());
        const auto again = nextLaunch.findDocument(document.id);
        QVERIFY(again);
        QCOMPARE(again->recordings.size(), audioFiles);
        // Clearing the session may delete only the journal's copies, never the audio the document
        // refers to.
        for (const Recording &r : again->recordings)
            QVERIFY(QFile::exists(nextLaunch.audioDir() + QStringLiteral("/") + r.audioFileName));
        // Counted over both lists, so a second document would show up whether the session was
        // built or trashed.
        QCOMPARE(nextLaunch.maps().size() + nextLaunch.trash().size(), 1);
    }
};

QUILLORY_TEST_MAIN(TestRecordingIntake)
#include "tst_recordingintake.moc"

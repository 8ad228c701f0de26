/*
 * Drives imports of files into the store and checks the documents, copies, counters and messages
 * that result. startImport launches a coroutine and returns an ImportRun; with scripted services
 * the test then resolves the entries of fake().measurings and fake().transcriptions itself, which
 * fixes how far an import or job has got at each check. importNow waits for the end instead. Some
 * tests put real measuring, transcription or the whole real set of services in place of the
 * scripted ones. Source files lie in the rig's sources folder and copies in the store's audio
 * folder, and each test gets a new rig.
 */
#include "FileContents.h"
#include "ManualClock.h"
#include "MediaFixtures.h"
#include "ScriptedServices.h"
#include "StoreRig.h"
#include "TestMain.h"
#include "platform/settings/UserDefaults.h"
#include "store/DocumentListModel.h"
#include "store/MindMapStore.h"
#include "store/PartialFiles.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Keeps the order of the recordings and gives one entry for each, so a recording not yet
// transcribed shows up as an empty string.
QStringList transcripts(const MindMapDocument &d) {
    QStringList result;
    for (const Recording &r : d.recordings)
        result.append(r.transcript);
    return result;
}

} // namespace

// Imports run to their end in a coroutine the test drives; the result is
// kept for the test to read.
struct ImportRun {
    // Set after id, so once this is true the result can be read.
    bool done = false;
    // Stays empty when the import made no document.
    std::optional<QUuid> id;
    QCoro::Task<> task;
};

class TestImports : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreRig> m_rig;

    MindMapStore &store() { return *m_rig->store; }
    ScriptedServices &fake() { return *m_rig->fake; }
    // Only builds the path. A name that was never passed to writeSource therefore names a missing
    // file, which the failure tests make use of.
    QString source(const QString &name) const {
        return m_rig->dir->filePath(QStringLiteral("sources/") + name);
    }
    QString audioPath(const QString &name) const {
        return m_rig->store->audioDir() + QStringLiteral("/") + name;
    }

    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test goes on. The file is flushed and closed when it goes out of scope.
    void writeSource(const QString &name, const QByteArray &bytes) {
        QDir().mkpath(m_rig->dir->filePath(QStringLiteral("sources")));
        QFile file(source(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The run lives on the heap because the coroutine writes its result through a raw pointer.
    // That address stays the same when the unique_ptr is handed out, and the caller has to keep it
    // until done is true.
    std::unique_ptr<ImportRun> startImport(const QStringList &names) {
        auto run = std::make_unique<ImportRun>();
        QStringList paths;
        for (const QString &name : names)
            paths.append(source(name));
        // The lambda captures nothing and gets what it needs as parameters. Parameters are kept in
        // the coroutine's own frame, while captures would belong to the temporary lambda, which is
        // gone at the end of this statement with the coroutine still suspended.
        run->task = [](MindMapStore &store, QStringList files, ImportRun *into) -> QCoro::Task<> {
            auto importing = store.imports()->importFiles(std::move(files));
            into->id = co_await std::move(importing);
            into->done = true;
        }(store(), paths, run.get());
        return run;
    }
    // Gives nullopt for an import that made no document and also for one that hasn't ended after
    // 120 seconds. It runs the event loop while it waits, so the durations must come without the
    // test's help, from instantDuration or the real probe.
    std::optional<QUuid> importNow(const QStringList &names) {
        const auto run = startImport(names);
        if (!QTest::qWaitFor([&] { return run->done; }, 120000))
            return std::nullopt;
        return run->id;
    }
    // Waits for the processing worker to go away, which is later than the end of the import. Tests
    // with real services pass a longer timeout than the 5 seconds that scripted ones get.
    bool waitForWorkerEnd(int timeout = 5000) {
        return QTest::qWaitFor([&] { return !store().processing()->hasWorker(); }, timeout);
    }

private slots:
    // The settings are shared by the whole process, so they are cleared and set before the rig
    // builds a store that may read them.
    void init() {
        UserDefaults::shared().clear();
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        m_rig = std::make_unique<StoreRig>(QStringLiteral("Quillory"));
    }
    void cleanup() { m_rig.reset(); }

    // Three files, one document: copies by new names with the source's
    // extension in lower case, titles from the file names, sources intact.
    void filesMakeOneDocument() {
        writeSource(QStringLiteral("Interview.MP3"), "mp3 bytes");
        writeSource(QStringLiteral("memo"), "memo bytes");
        writeSource(QStringLiteral("clip.mov"), "movie bytes");
        const auto run = startImport(
            {QStringLiteral("Interview.MP3"), QStringLiteral("memo"), QStringLiteral("clip.mov")});
        QStringList titles;
        // Goes in step with the import: measurement i + 1 must appear while the earlier files are
        // filed, and the document must hold i + 1 recordings once it is resolved. The last file
        // gets 61.5 and the others 2.0, so the duration check below can tell that values aren't
        // mixed up.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(QTest::qWaitFor([&] { return fake().measurings.size() == i + 1; }));
            // The whole import counts, not the files still to come.
            QCOMPARE(store().processing()->importingFiles(), 3);
            QVERIFY(store().processing()->isBusy());
            fake().measurings[i].done.resolve(i == 2 ? 61.5 : 2.0);
            QVERIFY(QTest::qWaitFor([&] {
                return store().maps().size() == 1 && store().maps()[0].recordings.size() == i + 1;
            }));
            // The title is read after each file because every arrival renames the document:
            // Interview, then memo, then clip, which stays.
            titles.append(store().maps()[0].title);
        }
        QVERIFY(QTest::qWaitFor([&] { return run->done; }));
        QCOMPARE(store().processing()->importingFiles(), 0);

        QCOMPARE(store().maps().size(), 1);
        const MindMapDocument d = store().maps()[0];
        QCOMPARE(run->id, d.id);
        QCOMPARE(titles, QStringList({QStringLiteral("Interview"), QStringLiteral("memo"),
                                      QStringLiteral("clip")}));
        QCOMPARE(d.title, QStringLiteral("clip"));
        QCOMPARE(d.titleLocked, true);
        QCOMPARE(d.recordings.size(), 3);
        // "MP3" becomes "mp3", and a source without an extension gets "m4a".
        const QStringList extensions{QStringLiteral("mp3"), QStringLiteral("m4a"),
                                     QStringLiteral("mov")};
        const QList<QByteArray> bytes{"mp3 bytes", "memo bytes", "movie bytes"};
        for (int i = 0; i < 3; ++i) {
            const Recording &r = d.recordings[i];
            const QFileInfo name(r.audioFileName);
            QCOMPARE(name.suffix(), extensions[i]);
            // fromString gives a null id for text that is no UUID, so this and the next check
            // together demand an upper-case UUID as the copy's name.
            QVERIFY(!QUuid::fromString(name.completeBaseName()).isNull());
            QCOMPARE(name.completeBaseName(), name.completeBaseName().toUpper());
            QCOMPARE(contents(audioPath(r.audioFileName)), bytes[i]);
            QCOMPARE(r.transcript, QString());
            // Unset, which is not the same as false.
            QCOMPARE(r.isText, std::nullopt);
        }
        QCOMPARE(d.recordings[0].sourceName, QStringLiteral("Interview.MP3"));
        QCOMPARE(d.recordings[1].sourceName, QStringLiteral("memo"));
        QCOMPARE(d.recordings[2].duration, 61.5);
        // Some file systems don't record when a file was made. birthTime is invalid there and the
        // date can't be checked.
        const QDateTime born = QFileInfo(source(QStringLiteral("clip.mov"))).birthTime();
        if (born.isValid())
            QCOMPARE(d.recordings[2].date, born.toUTC());
        QCOMPARE(contents(source(QStringLiteral("memo"))), "memo bytes");
        QCOMPARE(QDir(m_rig->dir->filePath(QStringLiteral("sources"))).count(),
                 5u); // and "." and ".."
        // The copy is measured while it still has its hidden name, before it
        // takes the name the document refers to.
        QCOMPARE(fake().measurings[0].path,
                 PartialFiles::importPath(QFileInfo(audioPath(QStringLiteral("x"))).path(),
                                          d.recordings[0].audioFileName));
    }

    void uncopiableFiles_data() {
        QTest::addColumn<QStringList>("names"); // "missing…" names no file
        QTest::addColumn<QString>("title");     // empty: no document
        QTest::addColumn<QString>("failure");   // the last file not copied
        // The missing file is skipped and the import goes on: b.wav alone gives the title, while
        // the failure still tells of missing.m4a.
        QTest::newRow("first missing")
            << QStringList{QStringLiteral("missing.m4a"), QStringLiteral("b.wav")}
            << QStringLiteral("b") << "\u201Cmissing.m4a\u201D: No such file or directory";
        // The expected text ends after the colon, since it is matched as a beginning and leaves
        // the system's reason open.
        QTest::newRow("a folder") << QStringList{QStringLiteral("folder"), QStringLiteral("b.wav")}
                                  << QStringLiteral("b") << "\u201Cfolder\u201D: ";
        // With two failures the later one is reported.
        QTest::newRow("none copies")
            << QStringList{QStringLiteral("missing.m4a"), QStringLiteral("missing2.m4a")}
            << QStringLiteral("") << "\u201Cmissing2.m4a\u201D: No such file or directory";
        QTest::newRow("empty list") << QStringList{} << ""
                                    << "";
    }
    void uncopiableFiles() {
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        QFETCH(QString, failure);
        // The file and the folder are made for every row, also for those that don't name them. The
        // "missing" names are never created.
        writeSource(QStringLiteral("b.wav"), "b");
        QDir().mkpath(source(QStringLiteral("folder")));
        // Answers each measurement at once, so importNow can run through without the test
        // resolving anything.
        fake().instantDuration = [](const QString &) { return 1.0; };
        const auto id = importNow(names);
        QCOMPARE(store().processing()->importingFiles(), 0);
        // Named as the user chose it, never by the copy's name.
        const QString why = store().imports()->importFailure();
        // Any text starts with an empty string, so a row that expects no failure has to be checked
        // with isEmpty instead.
        QVERIFY2(failure.isEmpty() ? why.isEmpty() : why.startsWith(failure), qPrintable(why));
        if (title.isEmpty()) {
            QCOMPARE(id, std::nullopt);
            QVERIFY(store().maps().isEmpty());
            // Without a document nothing was asked of the clock, and no copy is left in the audio
            // folder.
            QCOMPARE(m_rig->clock->requested, 0);
            QCOMPARE(QDir(store().audioDir()).entryList(QDir::Files), QStringList());
            return;
        }
        QCOMPARE(store().maps().size(), 1);
        QCOMPARE(store().maps()[0].title, title);
        QCOMPARE(store().maps()[0].recordings.size(), 1);
        QCOMPARE(QDir(store().audioDir()).entryList(QDir::Files).size(), 1);
    }

    // A file found wanting only when its job reads it: the document's
    // problem names the file the user chose, never the store's copy. The
    // real transcriber reads the copy; "gone" removes it first.
    void problemsNameTheChosenFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // how the problem starts
        QTest::newRow("not audio")
            << "Notes from Monday.wav"
            << "text"
            << "Transcription failed: \u201CNotes from Monday.wav\u201D isn\u2019t an audio or "
               "movie file.";
        QTest::newRow("no extension")
            << "memo"
            << "text"
            << "Transcription failed: \u201Cmemo\u201D isn\u2019t an audio or movie file.";
        QTest::newRow("empty") << "Empty.m4a"
                               << "empty"
                               << "Transcription failed: \u201CEmpty.m4a\u201D isn\u2019t an "
                                  "audio or movie file.";
        QTest::newRow("no audio track")
            << "Screen capture.mp4"
            << "movie"
            << "Transcription failed: \u201CScreen capture.mp4\u201D has no audio track.";
        QTest::newRow("copy gone")
            << "Standup.wav"
            << "gone"
            << "Transcription failed: \u201CStandup.wav\u201D couldn\u2019t be read: ";
    }
    void problemsNameTheChosenFile() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The movie row needs a file that opens as a movie but has no sound: ffmpeg draws one
        // second of plain blue, 64 by 48 at 5 frames a second, and is given no audio input.
        if (kind == QLatin1String("movie")) {
            QDir().mkpath(m_rig->dir->filePath(QStringLiteral("sources")));
            QString error;
            QVERIFY2(MediaFixtures::ffmpeg(
                         {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("color=c=blue:s=64x48:r=5:d=1"), QStringLiteral("-c:v"),
                          QStringLiteral("mpeg4"), source(name)},
                         &error),
                     qPrintable(error));
        } else {
            writeSource(name, kind == QLatin1String("empty") ? QByteArray() : "not audio at all");
        }
        // Starts from the scripted services and replaces transcription alone, so measuring stays
        // under the test's control.
        ProcessingServices services = fake().services();
        const bool gone = kind == QLatin1String("gone");
        // For the "gone" row the copy is removed just before the real transcriber opens it. The
        // import itself has succeeded by then, so the error has to come from the job. The flag is
        // captured by value because the function is kept by the store's services.
        services.transcribe = [gone](QString path, ProcessingServices::Progress progress,
                                     CancelToken token) {
            if (gone)
                QFile::remove(path);
            return ProcessingServices::real().transcribe(std::move(path), std::move(progress),
                                                         std::move(token));
        };
        store().processing()->setProcessingServices(services);
        // Duration 0 lets the import file the recording, so that the fault is found by the
        // transcriber and not earlier.
        fake().instantDuration = [](const QString &) { return 0.0; };

        const auto id = importNow({name});
        QVERIFY(id);
        QVERIFY(waitForWorkerEnd(60000));
        const MindMapDocument d = *store().findMap(*id);
        QVERIFY(d.state.isFailed());
        const QString shown = d.state.message();
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        const QString copy = d.recordings[0].audioFileName;
        // The copy's base name is a UUID. Seeing it in the message, in either case, would mean the
        // store's own file name had leaked through.
        QVERIFY2(!shown.contains(QFileInfo(copy).completeBaseName(), Qt::CaseInsensitive),
                 qPrintable(shown));
        QCOMPARE(d.recordings[0].sourceName, name);
    }

    // Each import counts its own files; the store stays busy until the
    // last one ends.
    void overlappingImports() {
        writeSource(QStringLiteral("a.wav"), "a");
        writeSource(QStringLiteral("b.wav"), "b");
        writeSource(QStringLiteral("c.wav"), "c");
        // Transcripts and notes come at once, so measuring is the one step that holds anything
        // back here.
        fake().instantTranscript = ScriptedServices::transcriptOf;
        fake().instantNote = ScriptedServices::noteFor;
        const auto first = startImport({QStringLiteral("a.wav"), QStringLiteral("b.wav")});
        const auto second = startImport({QStringLiteral("c.wav")});
        // Two files from the first import and one from the second, counted as soon as both have
        // started.
        QCOMPARE(store().processing()->importingFiles(), 3);
        // Each import measures one file at a time, so three files give two open measurements:
        // a.wav at index 0 and c.wav at index 1.
        QCOMPARE(fake().measurings.size(), 2);

        fake().measurings[1].done.resolve(3.0); // the second import's file
        QVERIFY(QTest::qWaitFor([&] { return second->done; }));
        QVERIFY(waitForWorkerEnd());
        // The second import takes its one file off the count, 3 - 1 = 2, and the worker has ended,
        // yet the store is still busy because the first import is waiting.
        QCOMPARE(store().processing()->importingFiles(), 2);
        QVERIFY(store().processing()->isBusy());

        fake().measurings[0].done.resolve(1.0);
        QVERIFY(QTest::qWaitFor([&] { return fake().measurings.size() == 3; }));
        // a.wav is filed by now, but an import's files leave the count together when it ends, so
        // this is still 2 and not 1.
        QCOMPARE(store().processing()->importingFiles(), 2);
        QVERIFY(store().processing()->isBusy());
        // Index 2 is b.wav, whose measurement was asked for last.
        fake().measurings[2].done.resolve(2.0);
        QVERIFY(QTest::qWaitFor([&] { return first->done; }));
        QCOMPARE(store().processing()->importingFiles(), 0);
        QVERIFY(waitForWorkerEnd());
        QVERIFY(!store().processing()->isBusy());
        QCOMPARE(store().maps().size(), 2);
        QCOMPARE(store().findMap(*first->id)->recordings.size(), 2);
        QCOMPARE(store().findMap(*second->id)->recordings.size(), 1);
    }

    // The document's job starts with the first file; the files that follow
    // arrive while it runs and are all transcribed and built.
    void filesArriveWhileTheJobRuns() {
        writeSource(QStringLiteral("a.wav"), "a");
        writeSource(QStringLiteral("b.wav"), "b");
        writeSource(QStringLiteral("c.wav"), "c");
        // Notes come at once, but transcriptions wait to be resolved, which holds the job open
        // while the other files arrive.
        fake().instantNote = ScriptedServices::noteFor;
        const auto run = startImport(
            {QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")});
        fake().measurings[0].done.resolve(1.0);
        // The first transcription is asked for before the second file has been measured, so the
        // job didn't wait for the import to end.
        QVERIFY(QTest::qWaitFor([&] { return fake().transcriptions.size() == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return fake().measurings.size() == 2; }));
        fake().measurings[1].done.resolve(1.0);
        QVERIFY(QTest::qWaitFor([&] { return fake().measurings.size() == 3; }));
        fake().measurings[2].done.resolve(1.0);
        QVERIFY(QTest::qWaitFor([&] { return run->done; }));
        QCOMPARE(store().findMap(*run->id)->recordings.size(), 3);
        // Transcription 0 is still open here, so all three files came in during the first step of
        // the job.
        QCOMPARE(store().findMap(*run->id)->state, ProcessingState::transcribing());

        // After each answer the test waits for exactly one more request, so the recordings are
        // transcribed one after the other in the order they were imported.
        fake().transcriptions[0].done.resolve(QStringLiteral("first"));
        QVERIFY(QTest::qWaitFor([&] { return fake().transcriptions.size() == 2; }));
        fake().transcriptions[1].done.resolve(QStringLiteral("second"));
        QVERIFY(QTest::qWaitFor([&] { return fake().transcriptions.size() == 3; }));
        fake().transcriptions[2].done.resolve(QStringLiteral("third"));
        QVERIFY(waitForWorkerEnd());

        const MindMapDocument d = *store().findMap(*run->id);
        QCOMPARE(transcripts(d), QStringList({QStringLiteral("first"), QStringLiteral("second"),
                                              QStringLiteral("third")}));
        QCOMPARE(d.state, ProcessingState::idle());
        QVERIFY(d.unbuiltRecordings().isEmpty());
        QCOMPARE(d.title, QStringLiteral("c")); // locked by the import
        // One note from all three transcripts: the files that came late went into the same build.
        QCOMPARE(d.nodes.first().label, QStringLiteral("Note of first + second + third"));
    }

    // The real probe: an unreadable file is filed with duration 0 and
    // queued; the same file twice makes two copies.
    void unreadableDurationAndRepeats() {
        // Only the duration probe is real. Transcription stays scripted and is never resolved
        // here.
        ProcessingServices services = fake().services();
        services.measureDuration = ProcessingServices::real().measureDuration;
        store().processing()->setProcessingServices(services);
        writeSource(QStringLiteral("notes.txt.m4a"), "not audio at all");
        const auto id =
            importNow({QStringLiteral("notes.txt.m4a"), QStringLiteral("notes.txt.m4a")});
        QVERIFY(id);
        const MindMapDocument d = *store().findMap(*id);
        // Only the last extension is cut off: "notes.txt.m4a" gives "notes.txt".
        QCOMPARE(d.title, QStringLiteral("notes.txt"));
        QCOMPARE(d.recordings.size(), 2);
        QCOMPARE(d.recordings[0].duration, 0.0);
        QVERIFY(d.recordings[0].audioFileName != d.recordings[1].audioFileName);
        // The job is still the current one because its transcription never gets an answer.
        QCOMPARE(store().processing()->currentJob(), id);
    }

    // The real decoder, recognizer and writer: a movie's sound becomes a
    // transcript and a map.
    void movieEndToEnd() {
        store().processing()->setProcessingServices(ProcessingServices::real());
        QString error;
        QDir().mkpath(m_rig->dir->filePath(QStringLiteral("sources")));
        // Speech is synthesized to a WAV file first and then wrapped in a movie, so the words in
        // the sound track are real input for the recognizer.
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("We review the budget on Thursday and hire two engineers."),
                     source(QStringLiteral("speech.wav")), &error),
                 qPrintable(error));
        QVERIFY2(MediaFixtures::movieFrom(source(QStringLiteral("speech.wav")),
                                          source(QStringLiteral("Team call.mp4")), &error),
                 qPrintable(error));
        const auto id = importNow({QStringLiteral("Team call.mp4")});
        QVERIFY(id);
        // Decoding, recognition and note writing all really run, hence the long limit.
        QVERIFY(waitForWorkerEnd(120000));
        const MindMapDocument d = *store().findMap(*id);
        QCOMPARE(d.state, ProcessingState::idle());
        QCOMPARE(d.title, QStringLiteral("Team call"));
        QVERIFY(d.recordings[0].audioFileName.endsWith(QStringLiteral(".mp4")));
        QVERIFY(d.recordings[0].duration > 2);
        QVERIFY(!d.recordings[0].transcript.isEmpty());
        // The text for silence isn't empty either, so it has to be ruled out separately.
        QVERIFY(d.recordings[0].transcript != QStringLiteral("(No speech detected.)"));
        QVERIFY(!d.nodes.isEmpty());
        QVERIFY(d.unbuiltRecordings().isEmpty());
    }
};

QUILLORY_TEST_MAIN(TestImports)
#include "tst_imports.moc"

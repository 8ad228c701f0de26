/*
 * Drives the recording screen's model with a real recorder on a mocked sound desktop and a real
 * store, while note building is scripted. The desktop and a spoken sample are made once; the
 * store, its sync and its services are built anew for each test. A test usually makes a screen,
 * starts it, waits until audio is in the open segment file, and then pauses, saves, cancels or
 * leaves. What happened is read from the store's maps and Trash, the journal folder and the system
 * Trash. The last test sends keys to the screen loaded in QML.
 */
#include "DesktopMock.h"
#include "ManualClock.h"
#include "MediaFixtures.h"
#include "PulseTest.h"
#include "ScriptedServices.h"
#include "TestMain.h"
#include "capture/Recorder.h"
#include "capture/RecordingJournal.h"
#include "capture/Transcriber.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/audio/AudioDuration.h"
#include "platform/audio/CafReader.h"
#include "platform/audio/CafWriter.h"
#include "platform/files/DataFolder.h"
#include "platform/session/SystemEvents.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"
#include "views/recording/MeetingModeControls.h"
#include "views/recording/RecordingTexts.h"
#include "views/recording/RecordingViewModel.h"
#include "views/recording/SpokenLanguageChoice.h"

#include <QDir>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>

#include <QCoroSignal>

namespace {

// Frames per second of the segment files. It turns frame counts into seconds here and sizes the
// hand-made segment in resumedRecording.
constexpr int sampleRate = 16000;

// True only if the tool started, ended in time and returned 0. A missing program counts as a
// failure too, because waitForFinished then returns false.
bool pactl(const QStringList &args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pactl"), args);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Hidden files are listed too, so a leftover dot file fails a check for an empty folder. A folder
// that does not exist gives an empty list as well.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Where the desktop's own trash keeps the files themselves. It is separate from the store's Trash,
// which holds documents, and the tests check which of the two a recording ends up in.
QString systemTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trash/files");
}

// Seconds of audio in the session's segment files.
double segmentSeconds(const RecordingSession &session, const QString &journal) {
    // A segment that cannot be probed adds nothing. For example, segments of 32000 and 8000 frames
    // give 2 + 0.5 = 2.5 seconds.
    double seconds = 0;
    for (const QString &path : RecordingJournal::segmentURLs(session, journal))
        if (const auto info = CafReader::probe(path))
            seconds += double(info->frameCount) / sampleRate;
    return seconds;
}

// An unreadable or missing file gives -1, which is below any number of frames waited for, so
// polling simply goes on.
qint64 framesIn(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

// Lets a test hold the recorder's start until it opens the gate.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The target is taken by value because the coroutine is suspended long after the call has
// returned. The gate and the recorder are only referred to and must live until the start has
// ended. Once the gate opens, the real start runs: a target with a session to resume recovers that
// one, any other starts a new recording for its map id.
QCoro::Task<> startAfter(Gate *gate, Recorder &recorder, RecordingTarget target) {
    co_await qCoro(gate, &Gate::opened);
    if (target.resume) {
        auto resuming = recorder.resumeRecovered(*target.resume);
        co_await std::move(resuming);
    } else {
        auto starting = recorder.start(target.mapId);
        co_await std::move(starting);
    }
}

} // namespace

// Qt Test calls init and cleanup around each data row, not just each function, so every row begins
// with empty folders and a fresh store.
class TestRecordingView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all tests in the class. A test that changes the default devices relies on cleanup
    // to put them back.
    DesktopMock m_desktop;
    QString m_speech;
    // Plays the sample in the background. It may still be running when a test ends, so cleanup
    // stops it.
    QProcess m_player;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CloudSync> m_sync;
    // The store's processing works with these services, so they are released after the store.
    std::unique_ptr<ScriptedServices> m_fake;
    std::unique_ptr<MindMapStore> m_store;

    // Valid only between init and cleanup; outside of them there is no store to refer to.
    MindMapStore &store() { return *m_store; }

    // A screen on the test's store whose recorder hears no desktop events
    // and, when clock is given, times its segments by it.
    std::unique_ptr<RecordingViewModel> screen(double *clock = nullptr) {
        // The view model takes ownership of the recorder, and tests reach it through
        // view->recorder(). The clock is captured as a pointer, so the tests declare their double
        // before the view and it outlives the recorder.
        auto recorder =
            std::make_unique<Recorder>(std::make_unique<SystemEvents>(), m_desktop.buses());
        if (clock)
            recorder->setClock([clock] { return *clock; });
        return std::make_unique<RecordingViewModel>(store(), std::move(recorder));
    }

    void playIntoMicrophone() {
        // Sound played to the micfeed device comes out of the mocked microphone. The call returns
        // once the player has started, and the speech goes on while the test records.
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                  QStringLiteral("--device=micfeed"), m_speech});
        QVERIFY(m_player.waitForStarted());
    }

    // Started, registered, with audio in its open segment.
    void startAndHear(RecordingViewModel &view) {
        // Runs the start to its end before going on, so a failure shows here with the screen's own
        // message instead of as a timeout further down.
        Async::runToEnd(view.startOrResume());
        QVERIFY2(view.recorder()->isRecording(), qPrintable(view.errorMessage()));
        // The open segment is the last one of the session. Waiting for more than 8000 frames means
        // that over half a second of audio is in the file. Silence counts as well, so a test needs
        // no speech playing unless it looks at the level.
        const QString part = RecordingJournal::segmentURLs(view.recorder()->session(),
                                                           store().recordings()->journalDir())
                                 .last();
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(part) > sampleRate / 2, 20000);
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
        // The sample is spoken once, since every test can play the same file. It lies in the
        // temporary folder, which is removed together with the test object.
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("We start with the garden plan, then the budget for the "
                                    "tools, and last the schedule for the volunteers."),
                     m_speech, &error),
                 qPrintable(error));
    }

    void init() {
        // Settings, data folder and system Trash are emptied before the store is created. The
        // tests compare whole file lists and exact document counts, which leftovers from an
        // earlier row would upset.
        UserDefaults::shared().clear();
        QDir(DataFolder::path()).removeRecursively();
        QDir(systemTrash()).removeRecursively();
        m_clock = std::make_unique<ManualClock>();
        m_sync = std::make_unique<CloudSync>(m_clock->factory(), true);
        m_fake = std::make_unique<ScriptedServices>();
        // The recorder keeps its journal in the default data folder.
        m_store = std::make_unique<MindMapStore>(DataFolder::path());
        m_sync->setStore(m_store.get());
        m_store->processing()->setProcessingServices(m_fake->services());
    }

    void cleanup() {
        // A player left running would feed its speech into the next test's recording.
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
        // Undoes meetingModeRecordsCall, which makes the headphones the default output. It is done
        // here so that it also happens when that test fails halfway.
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
        // The store goes first because it uses the services and is attached to the sync. Events
        // still pending after that are delivered while both exist. The clock goes last, since the
        // sync was built with its factory.
        m_store.reset();
        QCoreApplication::processEvents();
        m_fake.reset();
        m_sync.reset();
        m_clock.reset();
    }

    // Seconds are cut, not rounded, so 59.9 stays at 00:59. The hour appears only from 3600 s on
    // and has no leading zero, while minutes and seconds always have two digits. Values that are
    // no length, such as NaN or -5, read as 00:00.
    void elapsedText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "00:00";
        QTest::newRow("a fraction short of a minute") << 59.9 << "00:59";
        QTest::newRow("42 s") << 42.0 << "00:42";
        QTest::newRow("last second below an hour") << 3599.0 << "59:59";
        QTest::newRow("one hour") << 3600.0 << "1:00:00";
        QTest::newRow("ten hours") << 36000.0 << "10:00:00";
        QTest::newRow("not a number") << double(NAN) << "00:00";
        QTest::newRow("negative") << -5.0 << "00:00";
    }
    void elapsedText() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(RecordingTexts::formatElapsed(seconds), text);
        // The question uses the same format as the counter on the screen: for 42 s it begins with
        // "The 00:42 recorded goes".
        QCOMPARE(
            RecordingTexts::discardMessage(seconds),
            QStringLiteral("The ") + text +
                QStringLiteral(
                    " recorded goes to Quillory's Trash. You can restore it from there and build "
                    "the mind map later."));
    }

    // The title names a live target document, in the theme's case.
    void title_data() {
        QTest::addColumn<QString>("where"); // none, live, trashed, missing
        QTest::addColumn<bool>("modern");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qreal>("tracking");
        QTest::newRow("new, vintage") << "none" << false << "NEW RECORDING" << 2.0;
        QTest::newRow("new, modern") << "none" << true << "New Recording" << 0.0;
        QTest::newRow("live document")
            << "live" << true << "Add New Recording · Garden plan" << 0.0;
        QTest::newRow("live document, vintage")
            << "live" << false << "ADD NEW RECORDING · GARDEN PLAN" << 2.0;
        // A target in the Trash or unknown to the store gives the same title as no target at all,
        // although the id is still set on the screen.
        QTest::newRow("trashed since") << "trashed" << true << "New Recording" << 0.0;
        QTest::newRow("deleted since") << "missing" << true << "New Recording" << 0.0;
    }
    void title() {
        QFETCH(QString, where);
        QFETCH(bool, modern);
        QFETCH(QString, label);
        QFETCH(qreal, tracking);
        store().appearance()->setAppTheme(modern ? AppTheme::Modern : AppTheme::Vintage);
        // The document has its id from construction. In the "missing" case it is never saved, so
        // the target set below names an id the store does not know.
        MindMapDocument document;
        document.title = QStringLiteral("Garden plan");
        // The deletion date is what puts the document in the Trash, so it is set before the save.
        if (where == QStringLiteral("trashed"))
            document.deletedAt = QDateTime::currentDateTimeUtc();
        if (where != QStringLiteral("missing") && where != QStringLiteral("none"))
            QVERIFY(store().save(document));
        auto view = screen();
        if (where != QStringLiteral("none"))
            view->setTarget(RecordingTarget::newRecording(document.id));
        QCOMPARE(view->titleLabel(), label);
        QCOMPARE(view->titleTracking(), tracking);
        // The screen has not been started yet, and it already reads as starting, not as "Not
        // recording".
        QCOMPARE(view->statusText(), RecordingTexts::starting);
    }

    // A whole recording: the level follows the speech, pause and resume,
    // then Stop & Save files one queued document holding what the segments
    // recorded, and finish names it once.
    void recordPauseResumeSave() {
        // The upper-case labels expected below belong to this theme.
        store().appearance()->setAppTheme(AppTheme::Vintage);
        playIntoMicrophone();
        // A clock that stands still: the recorder's own count adds nothing,
        // so the stored length is the audio's.
        double clock = 0;
        auto view = screen(&clock);
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        QCOMPARE(view->statusLabel(), QStringLiteral("STARTING…"));
        // 140 is the circle's size at rest: before the start here, and again during the pause
        // below.
        QCOMPARE(view->levelDiameter(), 140.0);
        QVERIFY(!view->dotActive());

        startAndHear(*view);
        Recorder &recorder = *view->recorder();
        QCOMPARE(view->statusText(), RecordingTexts::recording);
        QVERIFY(view->dotActive());
        // While it records, the store knows the recording and the recorder behind it. The
        // registration ends as soon as saving begins.
        QVERIFY(store().recordings()->activeRecording());
        QCOMPARE(store().recordings()->activeRecording()->recorder.data(), &recorder);
        QVERIFY(view->widgetRunning());
        qreal loudest = 0;
        // The condition is evaluated again on each poll and keeps the largest size seen so far.
        // Speech has gaps, so a single reading could fall into a quiet moment.
        QTRY_VERIFY_WITH_TIMEOUT((loudest = std::max(loudest, view->levelDiameter())) > 170, 20000);
        QVERIFY(view->levelDiameter() <= 230);

        // togglePause belongs to the level control and pauseOrResume to the button. The test
        // pauses with the first and resumes with the second, as both act on the same recorder.
        view->togglePause();
        QCOMPARE(view->statusLabel(), QStringLiteral("PAUSED"));
        QVERIFY(view->isPaused());
        QVERIFY(!view->dotActive());
        QCOMPARE(view->levelDiameter(), 140.0);
        QCOMPARE(view->pauseButtonText(), RecordingTexts::resume);
        QCOMPARE(view->levelTooltip(), RecordingTexts::resumeRecording);
        view->pauseOrResume();
        QVERIFY(!recorder.isPaused());
        QCOMPARE(view->pauseButtonText(), RecordingTexts::pause);
        // Resuming opens a second segment. If there were none, value(1) would give an empty path
        // and the wait below would fail instead of reading past the end of the list.
        const QString part2 =
            RecordingJournal::segmentURLs(recorder.session(), store().recordings()->journalDir())
                .value(1);
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(part2) > sampleRate / 2, 20000);
        // Paused, Stop & Save still files everything recorded.
        view->pauseOrResume();
        // Copied and measured now, while the recorder is paused and the files no longer grow.
        // After the save the journal folder is empty and there would be nothing left to measure.
        const RecordingSession session = recorder.session();
        const double recorded = segmentSeconds(session, store().recordings()->journalDir());

        // The state changes within this call and the filing follows later, so the checks up to the
        // wait see the screen while it is saving.
        view->finishRecording();
        QVERIFY(view->isSaving());
        QCOMPARE(view->statusText(), RecordingTexts::saving);
        QVERIFY(!view->canPauseOrResume());
        QVERIFY(!view->canCancel());
        QVERIFY(!view->widgetRunning());
        QVERIFY(!store().recordings()->activeRecording());
        view->togglePause(); // the level control does nothing now
        // A second save or a cancel during saving has to be without effect. The single finished
        // signal, the one document and the empty Trash below prove it.
        view->finishRecording();
        view->cancelRecording();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(!view->isSaving());

        QCOMPARE(store().maps().size(), 1);
        const MindMapDocument document = store().maps()[0];
        QCOMPARE(finished[0][0].toString(), DocumentCoding::uuidText(document.id));
        // The job may have left the queue already, so being the current job counts just as well.
        QVERIFY(store().processing()->queue().contains(document.id) ||
                store().processing()->currentJob() == document.id);
        QCOMPARE(document.recordings.size(), 1);
        // The clock stood at 0 throughout, so a length near the measured one can only come from
        // the audio. The file itself is probed next and must agree within the same 0.2 s.
        QVERIFY2(std::fabs(document.recordings[0].duration - recorded) < 0.2,
                 qPrintable(QString::number(document.recordings[0].duration)));
        const auto duration = AudioDuration::probe(store().audioDir() + QStringLiteral("/") +
                                                   document.recordings[0].audioFileName);
        QVERIFY(duration);
        QVERIFY2(std::fabs(*duration - recorded) < 0.2, qPrintable(QString::number(*duration)));
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
        QVERIFY(store().trash().isEmpty());

        // Leaving now files nothing more and calls nothing more.
        view->handleDisappear();
        view.reset();
        // Gives a second filing or a late signal time to show up before the counts are checked
        // again.
        QTest::qWait(200);
        QCOMPARE(store().maps().size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    // Cancel compares the exact recorded time with 3 s: below it the
    // recording goes at once, with its files, and no document is made; from
    // it on the screen asks first and the recording ends up in the Trash.
    void cancel_data() {
        QTest::addColumn<double>("recorded");
        QTest::addColumn<double>("paused"); // seconds spent paused
        QTest::addColumn<bool>("asks");
        QTest::newRow("2 s") << 2.0 << 0.0 << false;
        // The limit applies to the exact time, not the displayed one: 2.9 s goes without a
        // question and exactly 3 s already asks.
        QTest::newRow("2.9 s, shown as 00:02") << 2.9 << 0.0 << false;
        // The clock moves on by 602 s in total but only 2 s of that is recording, so the pause
        // must not count.
        QTest::newRow("2 s and ten minutes of pause") << 2.0 << 600.0 << false;
        QTest::newRow("3 s") << 3.0 << 0.0 << true;
        QTest::newRow("3.1 s") << 3.1 << 0.0 << true;
    }
    void cancel() {
        QFETCH(double, recorded);
        QFETCH(double, paused);
        QFETCH(bool, asks);
        // Starts at 100 and not at 0, so the recorder has to count from its start: with 2 s
        // recorded the clock reads 102. Taking the reading itself as the length would make every
        // row ask.
        double clock = 100;
        auto view = screen(&clock);
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        startAndHear(*view);
        const RecordingSession session = view->recorder()->session();
        // Both branches end paused, which fixes the recorded time before Cancel is pressed. They
        // differ only in whether the clock runs on during the pause.
        if (paused > 0) {
            clock += recorded;
            view->togglePause();
            clock += paused;
        } else {
            clock += recorded;
            view->togglePause();
        }
        // The button's text follows the same limit as the question, even while no question is
        // open.
        QCOMPARE(view->confirmDiscardText(),
                 asks ? RecordingTexts::moveToTrash : RecordingTexts::discard);

        view->cancelRecording();
        if (!asks) {
            // No waiting here: a short recording is dropped within the call. The empty id tells
            // the listener that there is no document to open.
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished[0][0].toString(), QString());
            QVERIFY(!view->isConfirmingDiscard());
            QVERIFY(!view->recorder()->isRecording());
            QVERIFY(!store().recordings()->activeRecording());
            QVERIFY(!view->widgetRunning());
            QVERIFY(store().maps().isEmpty());
            QVERIFY(store().trash().isEmpty());
            QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
            // The file is moved to the system Trash and not erased. The store's own Trash stays
            // empty, because no document was made.
            QVERIFY(filesIn(systemTrash()).contains(session.segmentFiles[0]));
            return;
        }
        QVERIFY(view->isConfirmingDiscard());
        QVERIFY(finished.isEmpty());
        // The recording is still there while the question is open, so keeping it needs no new
        // start.
        QVERIFY(view->recorder()->isRecording());
        QCOMPARE(view->discardMessage(), RecordingTexts::discardMessage(recorded));
        view->keepRecording();
        QVERIFY(!view->isConfirmingDiscard());
        // Keeping the recording leaves nothing behind, so the next Cancel asks again.
        view->cancelRecording();
        QVERIFY(view->isConfirmingDiscard());

        view->discardRecording();
        // Discarding a longer recording files it as a document, so the screen goes through the
        // same saving state as Stop & Save.
        QVERIFY(view->isSaving());
        QVERIFY(!store().recordings()->activeRecording());
        QVERIFY(!view->widgetRunning());
        // Must be ignored; otherwise the Trash could hold two documents or finished could come
        // twice.
        view->discardRecording(); // a second click while it moves
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(finished[0][0].toString(), QString());
        QVERIFY(store().maps().isEmpty());
        QCOMPARE(store().trash().size(), 1);
        const MindMapDocument kept = store().trash()[0];
        // The document is marked as failed with a message instead of being queued, so the mind map
        // can still be built after it is restored.
        QCOMPARE(kept.title, RecordingIntake::unsavedRecordingTitle);
        QCOMPARE(kept.state, ProcessingState::failed(RecordingIntake::unbuiltRecordingMessage));
        QCOMPARE(kept.recordings.size(), 1);
        QVERIFY(QFile::exists(store().audioDir() + QStringLiteral("/") +
                              kept.recordings[0].audioFileName));
        // The audio has moved from the journal into the store's audio folder, and nothing of it
        // was left for the system Trash.
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
        QCOMPARE(filesIn(systemTrash()), QStringList());
    }

    // A save that starts while the confirmation is open (from the widget)
    // closes it, and no discard reaches the recording any more.
    void saveWinsOverOpenConfirmation() {
        double clock = 0;
        auto view = screen(&clock);
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        startAndHear(*view);
        clock = 5;
        // The elapsed time can lag behind the clock, so the test waits for it. A Cancel that still
        // saw less than 3 s would drop the recording without asking.
        QTRY_COMPARE(view->recorder()->elapsed(), 5.0);
        view->cancelRecording();
        QVERIFY(view->isConfirmingDiscard());
        view->finishRecording();
        QVERIFY(!view->isConfirmingDiscard());
        // The question is closed and the save is under way, so both calls come too late. The
        // recording still ends up among the maps and not in the Trash.
        view->discardRecording();
        view->cancelRecording();
        QVERIFY(!view->isConfirmingDiscard());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(store().maps().size(), 1);
        QCOMPARE(finished[0][0].toString(), DocumentCoding::uuidText(store().maps()[0].id));
        QVERIFY(store().trash().isEmpty());
        QCOMPARE(filesIn(systemTrash()), QStringList());
    }

    // Leaving the screen while it records has the store file the recording;
    // the widget goes at once and finish is not called.
    void leavingWhileRecordingFiles_data() {
        QTest::addColumn<bool>("paused");
        QTest::newRow("recording") << false;
        QTest::newRow("paused") << true;
    }
    void leavingWhileRecordingFiles() {
        QFETCH(bool, paused);
        auto view = screen();
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        startAndHear(*view);
        if (paused)
            view->togglePause();
        // Turns null when the recorder is destroyed, which lets the test watch it after the view
        // is gone.
        QPointer<Recorder> recorder = view->recorder();
        // Destroying the view is the whole exit here; nothing is called on it before. The store
        // drops the active recording at once and files the audio afterwards.
        view.reset();
        QVERIFY(!store().recordings()->activeRecording());
        QTRY_COMPARE_WITH_TIMEOUT(store().maps().size(), 1, 30000);
        QCOMPARE(store().maps()[0].recordings.size(), 1);
        // The recorder outlives its screen until the filing is done and must then be released, not
        // kept for good.
        QTRY_VERIFY(!recorder);
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
        QCOMPARE(finished.size(), 0);
    }

    // A start that fails leaves "Not recording" with the recorder's message;
    // Stop & Save does nothing and Cancel leaves with no id.
    void failedStart() {
        // No sound server.
        const QByteArray server = qgetenv("PULSE_SERVER");
        // Points the sound client at a socket that does not exist, so the connection fails. The
        // start is run to its end before the old value is put back, so the whole attempt sees the
        // wrong address and later tests do not.
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        auto view = screen();
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        Async::runToEnd(view->startOrResume());
        qputenv("PULSE_SERVER", server);
        QVERIFY(!view->recorder()->isRecording());
        QCOMPARE(view->statusText(), RecordingTexts::notRecording);
        QCOMPARE(view->errorMessage(), Recorder::couldNotStartText);
        QVERIFY(!store().recordings()->activeRecording());
        QVERIFY(!view->widgetRunning());
        QVERIFY(!view->canPauseOrResume());
        view->finishRecording();
        QVERIFY(!view->isSaving());
        // With nothing recorded there is nothing to ask about, so Cancel leaves at once. The
        // second Cancel shows that a screen already left does not report again.
        view->cancelRecording();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toString(), QString());
        view->cancelRecording();
        QCOMPARE(finished.size(), 1);
    }

    // Escape (or leaving) while the recorder is still starting: the start
    // task hears of it, and the recorder that starts afterwards is stopped
    // and its recording thrown away, never left running unseen.
    void abandonedWhileStarting_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("Escape") << false;
        QTest::newRow("screen goes away") << true;
    }
    void abandonedWhileStarting() {
        QFETCH(bool, leave);
        Gate gate;
        auto view = screen();
        // Replaces the start with one that waits at the gate, which keeps the screen in its
        // starting state for as long as the test needs.
        view->setStarter([&gate](Recorder &recorder, RecordingTarget target) {
            return startAfter(&gate, recorder, target);
        });
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        QPointer<Recorder> recorder = view->recorder();
        // Not run to its end as elsewhere: the start waits for the gate, which opens further down,
        // so waiting here would never return.
        view->start();
        QVERIFY(view->isStarting());
        QCOMPARE(view->statusText(), RecordingTexts::starting);
        if (leave) {
            view.reset();
        } else {
            // The screen reports that it is done before the recorder has even begun. The
            // recorder's later start and stop must not cause a second signal.
            view->cancelRecording();
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished[0][0].toString(), QString());
        }
        // Only now does the recorder really start, with nobody left who wants the recording.
        emit gate.opened();
        if (leave) {
            // The start task held the recorder to the end.
            QTRY_VERIFY(!recorder);
        } else {
            // The view still exists in this case, so its state can be checked directly: the start
            // has ended and nothing records.
            QTRY_VERIFY(!view->isStarting());
            QVERIFY(!recorder->isRecording());
            QVERIFY(!view->widgetRunning());
            QCOMPARE(finished.size(), 1);
        }
        // It did start, and its segment went to the system Trash.
        QCOMPARE(filesIn(systemTrash()).size(), 1);
        QVERIFY(!store().recordings()->activeRecording());
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
        QVERIFY(store().maps().isEmpty());
    }

    // An unfinished recording comes back paused at its earlier length. Until
    // that length is known Cancel does nothing (it would throw the earlier
    // audio away as too short); then it asks, and the Trash keeps it all.
    void resumedRecording() {
        // Builds by hand what an interrupted recording leaves behind: one segment file and the
        // saved session that lists it.
        RecordingSession session;
        session.segmentFiles = {DocumentCoding::uuidText(session.id) +
                                QStringLiteral("-part1.caf")};
        {
            // Writes 4 × 16000 = 64000 silent frames, which is 4 s. The writer is closed and gone
            // before the session is recovered, so the file is complete when its length is read.
            CafWriter writer;
            QVERIFY(writer.open(RecordingJournal::segmentURLs(session).first()));
            const QList<int16_t> silence(4 * sampleRate, 0);
            QVERIFY(writer.write(silence.constData(), silence.size()));
            QVERIFY(writer.close());
        }
        RecordingJournal::saveSession(session);

        Gate gate;
        auto view = screen();
        // A target with a session makes startAfter recover that session instead of starting a new
        // one.
        view->setTarget(RecordingTarget::resuming(session));
        view->setStarter([&gate](Recorder &recorder, RecordingTarget target) {
            return startAfter(&gate, recorder, target);
        });
        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        view->start();
        QVERIFY(!view->canCancel());
        // Neither call may have an effect while the length is unknown: the 4 s on disk would still
        // look like 0 s and fall below the limit of 3.
        view->cancelRecording();
        view->discardRecording();
        QVERIFY(finished.isEmpty());
        emit gate.opened();
        QTRY_VERIFY(!view->isStarting());

        QCOMPARE(view->statusText(), RecordingTexts::paused);
        QCOMPARE(view->pauseReason(), Recorder::recoveredReason);
        // The 64000 frames already recorded count as elapsed time. As 4 s is above the limit,
        // Cancel now asks.
        QCOMPARE(view->elapsedText(), QStringLiteral("00:04"));
        QVERIFY(store().recordings()->activeRecording());
        QVERIFY(view->widgetRunning());
        view->cancelRecording();
        QVERIFY(view->isConfirmingDiscard());
        QCOMPARE(view->confirmDiscardText(), RecordingTexts::moveToTrash);
        view->discardRecording();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(store().trash().size(), 1);
        // The recording came back paused and was never resumed, so no new audio was added and the
        // tolerance can be narrow.
        QVERIFY2(std::fabs(store().trash()[0].recordings[0].duration - 4) < 0.05,
                 qPrintable(QString::number(store().trash()[0].recordings[0].duration)));
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
    }

    // Meeting Mode with the call in headphones: the caption follows the
    // capture and the saved recording has a call clip.
    void meetingModeRecordsCall() {
        // Set before the screen is made, so the headphones are the detected output from the
        // beginning.
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        store().appearance()->setAppTheme(AppTheme::Modern);
        auto view = screen();
        MeetingModeControls &meeting = *view->meetingMode();
        QVERIFY(!meeting.isOn());
        QCOMPARE(meeting.caption(), RecordingTexts::captionOff);
        QCOMPARE(meeting.switchLabel(), RecordingTexts::meetingModeSwitch);
        meeting.toggle();
        QVERIFY(meeting.isOn());
        // The switch is kept in the settings and not only in this screen.
        QVERIFY(UserDefaults::shared().boolean(QStringLiteral("recordCallAudio")));
        // Not recording yet: headphones, no capture.
        QCOMPARE(meeting.caption(), RecordingTexts::captionHeadphones);

        startAndHear(*view);
        Recorder &recorder = *view->recorder();
        QVERIFY(recorder.recordingCallAudio());
        QCOMPARE(meeting.caption(), RecordingTexts::captionRecordingCall);
        const QVariantList options = meeting.options();
        // The first option is the headphones and the second the speakers. "selected" marks the
        // output in force and "detected" the one the system reports, so the two can differ.
        QCOMPARE(options[0].toMap()[QStringLiteral("key")].toString(),
                 QStringLiteral("headphones"));
        QVERIFY(options[0].toMap()[QStringLiteral("selected")].toBool());
        QVERIFY(options[0].toMap()[QStringLiteral("detected")].toBool());
        QVERIFY(!options[1].toMap()[QStringLiteral("selected")].toBool());

        // Speakers: no capture, the detection stays marked.
        meeting.choose(QStringLiteral("speakers"));
        QVERIFY(!recorder.recordingCallAudio());
        QCOMPARE(meeting.caption(), RecordingTexts::captionSpeakers);
        QVERIFY(meeting.options()[1].toMap()[QStringLiteral("selected")].toBool());
        QVERIFY(meeting.options()[0].toMap()[QStringLiteral("detected")].toBool());
        meeting.choose(QStringLiteral("headphones"));
        // Choosing the detected output stores no choice of its own: the override is cleared and
        // the recorder follows the detection again.
        QCOMPARE(recorder.chosenOutput(), std::nullopt);
        QVERIFY(recorder.recordingCallAudio());

        QSignalSpy finished(view.get(), &RecordingViewModel::finished);
        view->finishRecording();
        QVERIFY(!meeting.isEnabled());
        meeting.toggle(); // ignored while saving
        QVERIFY(meeting.isOn());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(store().maps().size(), 1);
        // The call was captured twice, before the switch to speakers and after the switch back,
        // and each stretch is a clip of its own.
        QVERIFY(recorder.session().callClips && recorder.session().callClips->size() == 2);
    }

    // The notice stays its time, a new text its own full time, and goes at
    // once when Meeting Mode is switched off; switching clears a problem.
    void outputNotice() {
        auto view = screen();
        MeetingModeControls &meeting = *view->meetingMode();
        Recorder &recorder = *view->recorder();
        // In milliseconds, and short so that the test need not sit through the normal time. The
        // waits below are chosen to fit it.
        meeting.setNoticeDuration(300);
        recorder.setOutputNotice(Recorder::speakersNotice);
        QCOMPARE(meeting.notice(), QString()); // Meeting Mode off: not shown
        meeting.toggle();
        QCOMPARE(meeting.notice(), Recorder::speakersNotice);
        QTRY_COMPARE(recorder.outputNotice(), QString());

        // The second text arrives after 150 ms and is checked 200 ms later. By then 350 ms have
        // passed since the first text, more than its 300, but only 200 since the second. The
        // notice is still there only if the new text restarted the time.
        recorder.setOutputNotice(Recorder::speakersNotice);
        QTest::qWait(150);
        recorder.setOutputNotice(Recorder::headphonesNotice);
        QTest::qWait(200);
        QCOMPARE(recorder.outputNotice(), Recorder::headphonesNotice);
        QTRY_COMPARE(recorder.outputNotice(), QString());

        recorder.setOutputNotice(Recorder::headphonesNotice);
        recorder.setCallAudioProblem(Recorder::callAudioProblemText);
        QCOMPARE(meeting.problem(), Recorder::callAudioProblemText);
        meeting.toggle();
        // Switching off removes both texts from the recorder itself and does not just hide them,
        // so switching on again below brings nothing back.
        QCOMPARE(recorder.outputNotice(), QString());
        QCOMPARE(recorder.callAudioProblem(), QString());
        QCOMPARE(meeting.caption(), RecordingTexts::captionOff);
        meeting.toggle();
        QCOMPARE(meeting.notice(), QString());
    }

    // The spoken language is stored at once and named from what is stored.
    void spokenLanguage_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        // The null label means that the expected text depends on the computer and is worked out in
        // the test. The id is empty, which selects the computer's own language.
        QTest::newRow("this computer's language") << "" << QString();
        QTest::newRow("mixed Indian languages")
            << "mul-IN"
            << "Spoken: Mixed Indian languages (e.g. Hindi + English)";
        QTest::newRow("US English")
            << "en-US"
            << QStringLiteral("Spoken: ") + Transcriber::languageName(QStringLiteral("en-US"));
    }
    void spokenLanguage() {
        QFETCH(QString, id);
        QFETCH(QString, label);
        // Starts from a language that none of the rows choose, so a label that was not updated is
        // noticed by the last comparison.
        UserDefaults::shared().setValue(QStringLiteral("speechLanguage"), QStringLiteral("fr-FR"));
        auto view = screen();
        SpokenLanguageChoice &language = *view->language();
        QCOMPARE(language.spokenName(), Transcriber::languageName(QStringLiteral("fr-FR")));
        language.choose(id);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("speechLanguage")), id);
        QCOMPARE(language.label(), label.isNull() ? RecordingTexts::spokenPrefix +
                                                        Transcriber::currentSpeechLanguageName()
                                                  : label);
        QVERIFY(language.label() !=
                QStringLiteral("Spoken: ") + Transcriber::languageName(QStringLiteral("fr-FR")));

        // The list is loaded asynchronously and is run to its end before it is read.
        Async::runToEnd(language.loadLanguages());
        QStringList ids;
        for (const QVariant &entry : language.languages())
            ids << entry.toMap()[QStringLiteral("id")].toString();
        QVERIFY2(ids.contains(QStringLiteral("en-US")), qPrintable(ids.join(QLatin1Char(','))));
    }

    // The screen as QML lays it out: Esc cancels or keeps recording, Space
    // pauses and resumes, Return stops and saves.
    void keys() {
        QQmlEngine engine;
        // Lets the engine find the Quillory module among the program's resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The alias makes the view inside the window reachable from C++ as a property of the root
        // object.
        component.setData("import QtQuick\nimport Quillory\nWindow { width: 900; height: 900; "
                          "visible: true; property alias view: view\n"
                          "RecordingView { id: view; anchors.fill: parent } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Key events reach the view only through an active window, so exposure alone is not
        // enough.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *model = root->property("view")
                          .value<QQuickItem *>()
                          ->property("model")
                          .value<RecordingViewModel *>();
        QVERIFY(model);
        // The signal is declared in QML and has no C++ member to point to, so the spy takes it by
        // its text signature.
        QSignalSpy finish(root->property("view").value<QObject *>(), SIGNAL(finish(QString)));
        // The screen starts recording by itself once it is shown; the test calls no start.
        QTRY_VERIFY_WITH_TIMEOUT(model->recorder()->isRecording(), 20000);
        QVERIFY(store().maps().isEmpty()); // the screen uses the shared store

        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(model->recorder()->isPaused());
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model->recorder()->isPaused());
        // This recorder runs on real time. From 3 s on Escape asks first; pressed sooner it would
        // discard the recording and leave the screen.
        QTRY_VERIFY_WITH_TIMEOUT(model->recorder()->elapsed() >= 3, 20000);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(model->isConfirmingDiscard());
        QTest::keyClick(window, Qt::Key_Return); // no key confirms a discard
        QVERIFY(model->isConfirmingDiscard());
        QVERIFY(!model->isSaving());
        // The same key closes the question again, so Escape twice leaves the recording running.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!model->isConfirmingDiscard());
        QTest::keyClick(window, Qt::Key_Return);
        // Saving, or already filed: the filing can end before the key's
        // handling returns.
        QVERIFY(model->isSaving() || finish.size() == 1);
        QTRY_COMPARE_WITH_TIMEOUT(finish.size(), 1, 30000);
        // An id shows that a document was filed; a discarded recording reports an empty text.
        QVERIFY(!finish[0][0].toString().isEmpty());
    }
};

// The include below supplies the meta-object code for both Q_OBJECT classes in this source file,
// the gate and the test.
QUILLORY_TEST_MAIN(TestRecordingView)
#include "tst_recordingview.moc"

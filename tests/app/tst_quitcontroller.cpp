/*
 * Drives QuitController with real signals, window closes and bus messages, and checks that a
 * recording under way becomes exactly one document before the program would end. Sound goes from
 * paplay into the Recorder, which writes a journal segment; a quit then has the store file that
 * session, and verifyFiledOnce() looks at what is left on disk. The end of the program is replaced
 * by the counter m_quits. The mock desktop and the spoken sample are made once, while store, sync,
 * services and clock are rebuilt in init() and taken down in cleanup().
 */
#include "DesktopMock.h"
#include "ManualClock.h"
#include "MediaFixtures.h"
#include "PulseTest.h"
#include "ScriptedServices.h"
#include "TestMain.h"
#include "app/QuitController.h"
#include "capture/Recorder.h"
#include "capture/RecordingJournal.h"
#include "platform/async/RunToEnd.h"
#include "platform/audio/CafReader.h"
#include "platform/files/DataFolder.h"
#include "platform/session/SystemEvents.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include <csignal>
#include <unistd.h>

namespace {

// The entry the mock lists for a logind inhibitor: what is held, who holds it, why, and the mode.
// A lock in "delay" mode puts a shutdown off for a limited time and does not forbid it.
const QString shutdownDelay = QStringLiteral("shutdown Quillory Saving the recording delay");

// Hidden files are listed too, so a leftover with a leading dot is noticed. A folder that does not
// exist gives an empty list, which lets an absent trash count as an empty one.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestQuitController : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DesktopMock m_desktop;
    QString m_speech;
    QProcess m_player;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CloudSync> m_sync;
    std::unique_ptr<ScriptedServices> m_fake;
    std::unique_ptr<MindMapStore> m_store;
    std::unique_ptr<Recorder> m_recorder;
    // Goes back to zero in init(). A value above one would mean that several requests each ended
    // the program.
    int m_quits = 0;

    MindMapStore &store() { return *m_store; }

    // A controller that counts how often it would have ended the program.
    std::unique_ptr<QuitController> controller() {
        // The callback holds this, which is fine as long as the controller stays local to a test
        // function and so dies before the fixture.
        return std::make_unique<QuitController>(store(), [this] { ++m_quits; });
    }

    // A recording under way with at least a second of speech in its
    // segment, registered with the store as the active one.
    void startRecording() {
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                  QStringLiteral("--device=micfeed"), m_speech});
        QVERIFY(m_player.waitForStarted());
        m_recorder =
            std::make_unique<Recorder>(std::make_unique<SystemEvents>(), m_desktop.buses());
        Async::runToEnd(m_recorder->start());
        QVERIFY2(m_recorder->isRecording(), qPrintable(m_recorder->errorMessage()));
        const QString segment =
            RecordingJournal::segmentURLs(m_recorder->session(), store().recordings()->journalDir())
                .value(0);
        // Probes the file on disk, not the recorder's own state, so the quit finds written audio
        // to file. The first probe guards the second, because there may be no readable segment
        // yet. The macro keeps the event loop running between tries.
        QTRY_VERIFY_WITH_TIMEOUT(
            CafReader::probe(segment) && CafReader::probe(segment)->frameCount > 16000, 20000);
        // The store gets a bare pointer; m_recorder keeps the ownership.
        store().recordings()->setActiveRecording(
            RecordingIntake::ActiveRecording{m_recorder.get(), std::nullopt});
    }

    // How a quit is asked for; false when it could not be sent.
    bool ask(const QString &route, QuitController &quit, QWindow &window) {
        // The two signals really go to this process. watchTerminationSignals() has to be called
        // first, or their default action would end the test program.
        if (route == QStringLiteral("request"))
            quit.requestQuit();
        else if (route == QStringLiteral("SIGTERM"))
            ::kill(::getpid(), SIGTERM);
        else if (route == QStringLiteral("SIGINT"))
            ::kill(::getpid(), SIGINT);
        else if (route == QStringLiteral("quit command")) {
            // What QCoreApplication::quit() sends once the loop runs.
            QEvent event(QEvent::Quit);
            // sendEvent() delivers before it returns and does not take the event over, so the
            // event can live on the stack.
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        } else if (route == QStringLiteral("window close"))
            window.close();
        else if (route == QStringLiteral("logind shutdown"))
            return m_desktop.emitSignal(DesktopMock::login1, DesktopMock::managerPath,
                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                        QStringLiteral("PrepareForShutdown"), QStringLiteral("b"),
                                        {true});
        return true;
    }

    // The one document a finished recording became: stored, queued, with
    // its audio, and nothing left of the session in the journal.
    void verifyFiledOnce(const RecordingSession &session) {
        // Exactly one document with one recording: a second filing would raise one of the two
        // counts, and a lost recording would leave none.
        QCOMPARE(store().maps().size(), 1);
        const MindMapDocument d = store().maps()[0];
        QCOMPARE(d.recordings.size(), 1);
        // The start time ties the document to this session.
        QCOMPARE(d.recordings[0].date, session.startedAt);
        // startRecording() waited for about a second of sound; the limit sits a little lower to
        // leave room for rounding and trimming.
        QVERIFY(d.recordings[0].duration > 0.9);
        QVERIFY(QFile::exists(store().audioDir() + QStringLiteral("/") +
                              d.recordings[0].audioFileName));
        QVERIFY(QFile::exists(store().documentPath(d.id)));
        // Processing may already have taken the document out of the queue, so being the current
        // job counts as well.
        QVERIFY(store().processing()->queue().contains(d.id) ||
                store().processing()->currentJob() == d.id);
        QCOMPARE(filesIn(store().recordings()->journalDir()), QStringList());
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Trash/files");
        // Audio found here would mean the session had been thrown away instead of filed.
        QCOMPARE(filesIn(trash), QStringList());
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        // Speaking the sample is done once for all tests; startRecording() plays the same file
        // each time.
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("Whatever is being said when the program is asked to quit "
                                    "must end up in a document before it goes."),
                     m_speech, &error),
                 qPrintable(error));
    }

    void init() {
        UserDefaults::shared().clear();
        // Documents or journal files of an earlier test would spoil the exact counts in
        // verifyFiledOnce(), so the data folder and the trash are emptied before the store is
        // made.
        QDir(DataFolder::path()).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/Trash"))
            .removeRecursively();
        m_quits = 0;
        m_clock = std::make_unique<ManualClock>();
        m_sync = std::make_unique<CloudSync>(m_clock->factory(), true);
        m_fake = std::make_unique<ScriptedServices>();
        // The recorder keeps its journal in the default data folder.
        m_store = std::make_unique<MindMapStore>(DataFolder::path());
        m_sync->setStore(m_store.get());
        // Set before anything is filed, so that a queued document meets the scripted services.
        m_store->processing()->setProcessingServices(m_fake->services());
    }

    void cleanup() {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
        // A test that failed half way may leave the recorder running; it is stopped here before it
        // is destroyed.
        if (m_recorder && m_recorder->isRecording())
            m_recorder->discard();
        m_recorder.reset();
        // Taken down in the reverse order of init(): the store goes before the services it was
        // given, and the sync before the clock whose factory it uses. Events still queued are
        // delivered in between, while those are alive.
        m_store.reset();
        QCoreApplication::processEvents();
        m_fake.reset();
        m_sync.reset();
        m_clock.reset();
    }

    void routes_data() {
        QTest::addColumn<QString>("route");
        for (const char *route :
             {"request", "SIGTERM", "SIGINT", "quit command", "window close", "logind shutdown"})
            QTest::newRow(route) << route;
    }

    // Every road reaches the one quit; with no recording it quits at once.
    void routes() {
        QFETCH(QString, route);
        QWindow window;
        window.show();
        // Declared after the window, so the controller that watches the window is destroyed first.
        const auto quit = controller();
        quit->watchTerminationSignals();
        quit->watchShutdown(m_desktop.buses());
        quit->watchApplication(&window);
        QVERIFY(ask(route, *quit, window));
        QTRY_COMPARE_WITH_TIMEOUT(m_quits, 1, 10000);
        QVERIFY(window.isVisible()); // the program's end closes it, not the request
    }

    // Asked to quit while recording, the program first files the recording;
    // requests that come meanwhile wait for that filing. A shutdown is
    // delayed while the recording is under way.
    void quitWhileRecordingFilesFirst_data() {
        QTest::addColumn<QString>("route");
        for (const char *route : {"request", "SIGTERM", "window close", "logind shutdown"})
            QTest::newRow(route) << route;
    }
    void quitWhileRecordingFilesFirst() {
        QFETCH(QString, route);
        QWindow window;
        window.show();
        const auto quit = controller();
        quit->watchTerminationSignals();
        quit->watchShutdown(m_desktop.buses());
        quit->watchApplication(&window);
        startRecording();
        // The delay is taken over the bus and needs a moment. Waiting for it proves that it was
        // there before the quit was asked for.
        QTRY_VERIFY_WITH_TIMEOUT(m_desktop.inhibitors().contains(shutdownDelay), 10000);
        // A copy taken while the recording still runs, to compare with the document later.
        const RecordingSession session = m_recorder->session();

        QVERIFY(ask(route, *quit, window));
        QTRY_VERIFY_WITH_TIMEOUT(quit->isFinishing(), 10000);
        // The active recording is taken off the store as soon as the filing is under way, not when
        // it is done.
        QVERIFY(!store().recordings()->activeRecording());
        QCOMPARE(m_quits, 0);
        // Two more requests during the filing. Neither may end the program early, and together
        // with the first they must lead to one quit.
        quit->requestQuit();
        ::kill(::getpid(), SIGTERM);
        QCOMPARE(m_quits, 0);

        QTRY_COMPARE_WITH_TIMEOUT(m_quits, 1, 30000);
        QVERIFY(!m_recorder->isRecording());
        verifyFiledOnce(session);
        // Once the recording is filed, the delay has to be given up so that a shutdown can go on.
        QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.inhibitors().contains(shutdownDelay), 10000);
        // The wait above ends at the first quit; this pause gives a late second one time to show.
        QTest::qWait(100);
        QCOMPARE(m_quits, 1);
    }

    // The recording screen's Stop & Save clears the active recording before
    // it stops the recorder, so the screen going away meanwhile files
    // nothing a second time and discards nothing.
    void stopAndSaveThenScreenGoesAway() {
        startRecording();
        const RecordingSession session = m_recorder->session();

        store().recordings()->setActiveRecording(std::nullopt);
        bool stopped = false;
        Recorder::Audio audio;
        // The coroutine uses its captures through the lambda object, so the lambda needs a name
        // and has to live until the task has ended. Calling an unnamed lambda on the spot would
        // leave the captures dangling at the first suspension.
        auto stopping = [&]() -> QCoro::Task<> {
            auto stop = m_recorder->stop(store().audioDir());
            audio = co_await std::move(stop);
            stopped = true;
        };
        auto stop = stopping();
        Async::runToEnd(store().recordings()->finishRecording()); // the screen disappears
        // The stop is still under way when finishRecording() has returned, so the two really did
        // overlap.
        QVERIFY(!stopped);
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 30000);
        QCOMPARE(audio.files.size(), 1);
        // Files the audio by hand, as the test plays the part of the recording screen.
        QVERIFY(
            store().recordings()->fileSession(m_recorder->session(), audio.files, audio.duration));
        // A further call after the filing must find nothing left to do; verifyFiledOnce() would
        // see a second document.
        Async::runToEnd(store().recordings()->finishRecording());
        verifyFiledOnce(session);
    }
};

QUILLORY_TEST_MAIN(TestQuitController)
#include "tst_quitcontroller.moc"

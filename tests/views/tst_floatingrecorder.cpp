/*
 * Checks the small recording panel that floats above other programs: its texts, where it appears,
 * when it shows and hides, and what clicks and drags do. The tests run real recorders against a
 * mocked desktop and a PulseAudio server, on an X display. To make this application inactive the
 * program starts itself a second time as a focus thief, which is why it has its own main().
 * Settings are cleared before each test, and the thief and the default sink are reset after it.
 */
#include "DesktopMock.h"
#include "PulseTest.h"
#include "TestMain.h"
#include "capture/Recorder.h"
#include "model/AppSettings.h"
#include "platform/async/RunToEnd.h"
#include "platform/session/SystemEvents.h"
#include "platform/settings/UserDefaults.h"
#include "platform/windowing/StickyWindow.h"
#include "store/MindMapStore.h"
#include "views/recording/FloatingRecorder.h"
#include "views/recording/RecordingTexts.h"

#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTimer>

#include <cstring>
#include <unistd.h>

namespace {

// Shared by stealFocus(), which passes it, and main(), which looks for it to decide which role the
// process plays.
const QString thiefArgument = QStringLiteral("--focus-thief");

// True only if the command started, ended by itself and returned 0; its output is thrown away.
bool pactl(const QStringList &args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pactl"), args);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Another program's window that takes the keyboard focus, so that this one
// is no longer the active application.
int runFocusThief(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QRasterWindow window;
    window.resize(200, 200);
    window.setPosition(600, 500);
    window.show();
    window.requestActivate();
    // Keeps the focus, and ends with the test that started it.
    const pid_t parent = getppid();
    QTimer again;
    // A process whose parent has ended is given another one, so a changed getppid() shows that the
    // test is gone even if it never reached endThief(). Asking for the focus on each tick wins it
    // back from a window that took it meanwhile.
    QObject::connect(&again, &QTimer::timeout, &window, [&] {
        if (getppid() != parent)
            QCoreApplication::quit();
        window.requestActivate();
    });
    again.start(200);
    return app.exec();
}

// Ends the whole run when the name is unknown, so callers can use the result without a null check.
QQuickItem *child(QQuickWindow *window, const char *name) {
    auto *item = window->findChild<QQuickItem *>(QString::fromLatin1(name));
    if (!item)
        qFatal("no item %s in the panel", name);
    return item;
}

// In window coordinates rounded to whole points, which is what the QTest mouse functions take.
QPoint centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestFloatingRecorder : public QObject {
    Q_OBJECT

    DesktopMock m_desktop;
    // Lent by address to the recorders' panels. As a member it outlives the widgets, which are
    // local to each test.
    QQmlEngine m_engine;
    QProcess m_thief;

    // Uses the buses of the mocked desktop, so initTestCase() must have started it. Each test gets
    // a recorder that is not yet recording.
    std::unique_ptr<Recorder> recorder() {
        return std::make_unique<Recorder>(std::make_unique<SystemEvents>(), m_desktop.buses());
    }

    // A main window of this application, shown and active.
    std::unique_ptr<QRasterWindow> mainWindow() {
        auto window = std::make_unique<QRasterWindow>();
        window->resize(400, 300);
        window->show();
        window->requestActivate();
        return window;
    }

    // Gives this application the keyboard focus again. Without a window
    // manager the X server ignores a focus request stamped earlier than the
    // last change of focus; a property change brings Qt a fresh time stamp.
    bool activate(QWindow &window) {
        // Static, so that a later call goes on counting: a title equal to the present one would
        // change no property and bring no new time stamp.
        static int stamp = 0;
        return QTest::qWaitFor(
            [&] {
                if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                    return true;
                window.setTitle(QStringLiteral("main %1").arg(++stamp));
                // Lets the events with the new time stamp come in before the focus is asked for;
                // whether it worked shows at the next poll.
                QTest::qWait(50);
                window.requestActivate();
                return false;
            },
            10000);
    }

    void stealFocus() {
        // It has to be another process: a second window of this one would leave the application
        // active.
        m_thief.start(QCoreApplication::applicationFilePath(), {thiefArgument});
        QVERIFY(m_thief.waitForStarted());
    }
    // Does nothing when no thief runs, so cleanup() can call it after a test that has already
    // ended its own. Waiting after the kill leaves m_thief ready to be started again.
    void endThief() {
        if (m_thief.state() != QProcess::NotRunning) {
            m_thief.kill();
            m_thief.waitForFinished();
        }
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "run on an X display (scripts/test starts Xvfb)");
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    // Without this a position saved by the drag test or the call audio switch set in status()
    // would reach the tests after it.
    void init() { UserDefaults::shared().clear(); }

    void cleanup() {
        endThief();
        // status() moves the default sink to the headphones. Doing this here puts it back even
        // when that test fails halfway.
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
    }

    void pointText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("written form") << "{120, 45}" << true << QPoint(120, 45);
        QTest::newRow("negative") << "{-300, -12}" << true << QPoint(-300, -12);
        QTest::newRow("fractions round") << "{10.6, 3.2}" << true << QPoint(11, 3);
        QTest::newRow("no spaces") << "{7,8}" << true << QPoint(7, 8);
        QTest::newRow("empty") << "" << false << QPoint();
        QTest::newRow("one number") << "{12}" << false << QPoint();
        QTest::newRow("words") << "{left, top}" << false << QPoint();
        // A number that reads well and would fit an int, but is still refused: the reader limits
        // how large a coordinate may be.
        QTest::newRow("far away") << "{1e9, 0}" << false << QPoint();
    }
    void pointText() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QPoint, point);
        const auto read = FloatingRecorder::pointFromText(text);
        QCOMPARE(read.has_value(), valid);
        if (valid) {
            QCOMPARE(*read, point);
            // Writing the point and reading it again must give the same value, whatever form the
            // text had at first: "{7,8}" and "{7, 8}" are the same point.
            QCOMPARE(FloatingRecorder::pointFromText(FloatingRecorder::pointText(point)), read);
        }
    }

    // The saved position when it lies on a screen, give or take 20 points;
    // else the top-right corner of the primary screen, 24 points in.
    void initialOrigin_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("origin");
        const QRect left(0, 0, 1280, 800);
        const QRect right(1280, 0, 1920, 1080);
        const QList<QRect> two{left, right};
        // The screen's width of 1280, less the panel's 268 and the margin of 24, puts the left
        // edge at 988.
        QTest::newRow("nothing saved") << QString() << two << QPoint(1280 - 268 - 24, 24);
        QTest::newRow("on the second screen") << "{1500, 700}" << two << QPoint(1500, 700);
        // The left screen covers x from 0 to 1279 and y from 0 to 799, so -20 and 819 are each
        // exactly 20 outside and still count; -21 in the next row does not.
        QTest::newRow("20 outside") << "{-20, 819}" << two << QPoint(-20, 819);
        QTest::newRow("21 outside") << "{-21, 100}" << two << QPoint(1280 - 268 - 24, 24);
        QTest::newRow("screen removed") << "{4000, 100}" << two << QPoint(1280 - 268 - 24, 24);
        QTest::newRow("unreadable") << "somewhere" << two << QPoint(1280 - 268 - 24, 24);
    }
    void initialOrigin() {
        QFETCH(QString, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, origin);
        // A null string stands for no saved value, which the function takes as an empty optional;
        // "somewhere" is passed on as text and must fail to be read.
        const std::optional<QString> text =
            saved.isNull() ? std::nullopt : std::optional<QString>(saved);
        QCOMPARE(FloatingRecorder::initialPanelOrigin(FloatingRecorder::panelSize, text, screens,
                                                      screens.first()),
                 origin);
    }

    // The status names what is recorded; the theme decides its case.
    void status() {
        MindMapStore &store = MindMapStore::shared();
        store.appearance()->setAppTheme(AppTheme::Vintage);
        auto r = recorder();
        // No engine is given, as this test reads texts and never calls start(), so no panel is
        // needed.
        FloatingRecorder widget(*r, {}, nullptr, &store);
        QCOMPARE(widget.statusText(), RecordingTexts::saving);
        QVERIFY(!widget.canControl());
        Async::runToEnd(r->start());
        QCOMPARE(widget.statusLabel(), QStringLiteral("RECORDING"));
        QVERIFY(widget.isActive());
        // The ring grows with the sound level: 16 at level 0, 23 at 0.5 and 30 at 1.
        QCOMPARE(widget.ringDiameter(), 16.0 + 14.0 * r->level());
        // Changed while the recording runs, and the text must follow at once. On speakers it names
        // the microphone alone; with headphones, chosen below, the call is recorded too.
        UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), true);
        QCOMPARE(widget.statusText(), QStringLiteral("Rec · Mic (Speakers)"));
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        r->chooseOutput(Recorder::Output::headphones);
        QVERIFY(r->recordingCallAudio());
        QCOMPARE(widget.statusText(), QStringLiteral("Rec · Mic + Call"));
        widget.togglePause();
        QVERIFY(r->isPaused());
        QCOMPARE(widget.statusLabel(), QStringLiteral("PAUSED"));
        QVERIFY(!widget.isActive());
        QCOMPARE(widget.pauseTooltip(), RecordingTexts::resumeRecording);
        // The recorder is still paused, so the change from "PAUSED" to "Paused" comes from the
        // theme alone.
        store.appearance()->setAppTheme(AppTheme::Modern);
        QCOMPARE(widget.statusLabel(), QStringLiteral("Paused"));
        QCOMPARE(widget.statusTracking(), 0.0);
        r->discard();
    }

    // Shown while another application is active or no window of this one
    // shows; gone when the application comes back.
    void followsTheApplication() {
        auto r = recorder();
        Async::runToEnd(r->start());
        auto main = mainWindow();
        // The application must be active before the widget starts, or the panel would rightly show
        // at once and the check below would fail.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive,
                                  10000);
        FloatingRecorder widget(*r, {}, &m_engine);
        widget.start();
        // Either no panel has been made yet or it is hidden; the test allows both.
        QVERIFY(!widget.panel() || !widget.panel()->isVisible());

        stealFocus();
        QTRY_VERIFY_WITH_TIMEOUT(widget.panel() && widget.panel()->isVisible(), 10000);
        QQuickWindow *panel = widget.panel();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::right() is the last column inside the rectangle, one less than left plus width,
        // hence the + 1.
        QCOMPARE(panel->position(), QPoint(area.right() + 1 - 268 - 24, area.top() + 24));
        QCOMPARE(panel->size(), FloatingRecorder::panelSize);
        // If the panel took the focus, this application would become active again, which is the
        // very thing that hides it.
        QVERIFY(panel->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(panel->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(StickyWindow::isSticky(panel));
        QVERIFY(!UserDefaults::shared().contains(AppSettings::recordingWidgetOriginKey));

        // The thief asks for the focus five times a second, so it has to end before the main
        // window can keep it.
        endThief();
        QVERIFY(activate(*main));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 10000);
        QCOMPARE(widget.panel(), panel); // kept while hidden

        // No thief runs now: having no visible window is reason enough for the panel to show.
        main->hide();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 10000);
        main->show();
        QVERIFY(activate(*main));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 10000);

        widget.stop();
        QVERIFY(!widget.panel());
        // Hiding the main window brought the panel up before stop(). The short wait gives a
        // leftover connection the time to do so again, which would fail the last check.
        main->hide();
        QTest::qWait(200);
        QVERIFY(!widget.panel());
        r->discard();
    }

    // Clicks on the panel act on the recorder at once, and the application
    // does not become active; Stop & Save reaches the screen.
    void clicksAct() {
        auto r = recorder();
        Async::runToEnd(r->start());
        auto main = mainWindow();
        // Declared before the widget, whose callback refers to it.
        int stops = 0;
        FloatingRecorder widget(
            *r, [&] { ++stops; }, &m_engine);
        widget.start();
        stealFocus();
        QTRY_VERIFY_WITH_TIMEOUT(widget.panel() && widget.panel()->isVisible(), 10000);
        QQuickWindow *panel = widget.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::applicationState() != Qt::ApplicationActive,
                                 10000);

        // The pause button's tip, shown while the pointer rests on it, says
        // what the next click does.
        QQuickItem *pause = child(panel, "widgetPause");
        // Looked up as a plain QObject, since a tooltip is a popup and not an item, so child()
        // would not find it.
        auto *tip = pause->findChild<QObject *>(QStringLiteral("tooltip"));
        QVERIFY(tip);
        QTest::mouseMove(panel, centreOf(pause));
        QTRY_VERIFY(tip->property("visible").toBool());
        QCOMPARE(tip->property("text").toString(), RecordingTexts::pauseRecording);
        QTest::mouseClick(panel, Qt::LeftButton, {}, centreOf(pause));
        // Checked without waiting: the click must have reached the recorder by the time
        // mouseClick() returns.
        QVERIFY(r->isPaused());
        QCOMPARE(tip->property("text").toString(), RecordingTexts::resumeRecording);
        QTest::mouseClick(panel, Qt::LeftButton, {}, centreOf(pause));
        QVERIFY(!r->isPaused());
        QCOMPARE(tip->property("text").toString(), RecordingTexts::pauseRecording);
        QTest::mouseClick(panel, Qt::LeftButton, {}, centreOf(child(panel, "widgetStop")));
        QCOMPARE(stops, 1);
        QVERIFY(QGuiApplication::focusWindow() != panel);
        // A change of focus is reported by the X server later, so the check is repeated after the
        // events have had time to come in.
        QTest::qWait(300);
        QVERIFY(QGuiApplication::focusWindow() != panel);
        r->discard();
    }

    // A drag moves the panel with the pointer from the first move it
    // reports on (2 points or more from the press); its end keeps the
    // position, which the next panel starts from, and showing alone keeps
    // nothing.
    void dragMovesAndKeeps() {
        auto r = recorder();
        Async::runToEnd(r->start());
        {
            // The inner scope destroys this widget before the next one is made, so the position
            // can pass between them through the settings alone.
            FloatingRecorder widget(*r, {}, &m_engine);
            widget.start(); // no main window: shown at once
            QTRY_VERIFY_WITH_TIMEOUT(widget.panel() && widget.panel()->isVisible(), 10000);
            QQuickWindow *panel = widget.panel();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            const QPoint before = panel->position();
            QVERIFY(!UserDefaults::shared().contains(AppSettings::recordingWidgetOriginKey));
            // Grabs the time, which is no button, so the press begins a drag and neither pauses
            // nor stops.
            const QPoint grab = centreOf(child(panel, "widgetTime"));
            QTest::mousePress(panel, Qt::LeftButton, {}, grab);
            // Each move is given where the pointer is, in the panel as it
            // stands after the previous move.
            QPoint moved;
            for (int step = 1; step <= 4; ++step) {
                moved = QPoint(10 * step, -5 * step);
                // The panel moves under the pointer, so the point on the screen is worked out
                // first and then taken relative to where the panel is now. A point counted from
                // the old position would add the panel's own movement to the drag.
                const QPoint global = before + grab + moved;
                QTest::mouseMove(panel, global - panel->position());
            }
            QTest::mouseRelease(panel, Qt::LeftButton, {},
                                before + grab + moved - panel->position());
            // The first move just starts the drag and is not travelled: the pointer ends at (40,
            // -20), less (10, -5), so the panel has moved by (30, -15).
            const QPoint travelled = moved - QPoint(10, -5);
            QCOMPARE(panel->position(), before + travelled);
            QCOMPARE(UserDefaults::shared().string(AppSettings::recordingWidgetOriginKey),
                     FloatingRecorder::pointText(before + travelled));
            // Stopping must leave the saved position as the end of the drag wrote it.
            widget.stop();
            QCOMPARE(UserDefaults::shared().string(AppSettings::recordingWidgetOriginKey),
                     FloatingRecorder::pointText(before + travelled));
        }
        const QString saved = *UserDefaults::shared().string(AppSettings::recordingWidgetOriginKey);
        FloatingRecorder next(*r, {}, &m_engine);
        next.start();
        QTRY_VERIFY_WITH_TIMEOUT(next.panel() && next.panel()->isVisible(), 10000);
        QCOMPARE(FloatingRecorder::pointText(next.panel()->position()), saved);
        r->discard();
    }
};

int main(int argc, char *argv[]) {
    // Decided before anything else is set up: the thief makes its own QGuiApplication, of which a
    // process may have just one, and needs no sandbox.
    for (int i = 1; i < argc; ++i)
        if (QString::fromUtf8(argv[i]) == thiefArgument)
            return runFocusThief(argc, argv);
    TestSandbox sandbox;
    QGuiApplication app(argc, argv);
    TestFloatingRecorder tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_floatingrecorder.moc"

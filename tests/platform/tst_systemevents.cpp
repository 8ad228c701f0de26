/*
 * Checks which desktop and sound server changes come out of LiveSystemEvents as events, and that
 * KeepAwake takes its inhibitions and gives them back. One DesktopMock, started before the first
 * test, plays the desktop services for the tests, while pactl changes a real sound server. Tests
 * of bus signals first call watchesSession(), since the listener needs time to learn its session.
 * Afterwards a lock serves as a marker: once the test's own slot has counted it, signals sent
 * earlier on that connection have been handled.
 */
#include "DesktopMock.h"
#include "PulseTest.h"
#include "TestMain.h"
#include "platform/session/KeepAwake.h"
#include "platform/session/LiveSystemEvents.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Waits for the command and is true just for exit code 0; a command that cannot start or crashes
// gives a negative code. The resulting event comes later through the event loop, so callers still
// have to wait for it.
bool pactl(const QStringList &args) {
    return QProcess::execute(QStringLiteral("pactl"), args) == 0;
}

// Builds a new list from the spy on every call, which lets QTRY_COMPARE see events that arrive
// while it polls.
QList<SystemEvent> eventsIn(const QSignalSpy &spy) {
    QList<SystemEvent> out;
    for (const QList<QVariant> &call : spy)
        out << call.at(0).value<SystemEvent>();
    return out;
}

} // namespace

class TestSystemEvents : public QObject {
    Q_OBJECT

    DesktopMock m_desktop;

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
        // Connected by name, so countLock() has to remain a slot. lockDelivered() depends on this
        // subscription.
        QVERIFY(m_desktop.bus().connect(DesktopMock::login1, DesktopMock::sessionPath,
                                        QStringLiteral("org.freedesktop.login1.Session"),
                                        QStringLiteral("Lock"), this, SLOT(countLock())));
    }

    // Runs after each test, passed or failed. The sound test needs these defaults as its start,
    // since choosing headphones is a change only when something else was chosen before.
    void cleanup() {
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
    }

    // Each desktop signal becomes its event; the signals that announce the
    // opposite (waking up, the screen saver going off, the session coming
    // back) become none.
    void desktopSignals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QList<SystemEvent>>("expected");
        const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
        const QString session = QStringLiteral("org.freedesktop.login1.Session");
        // The flag is true before the machine sleeps and false once it is awake again, so the same
        // signal has to be told apart by its argument.
        QTest::newRow("suspend") << DesktopMock::managerPath << manager << "PrepareForSleep"
                                 << "b" << QVariantList{true}
                                 << QList<SystemEvent>{SystemEvent::willSleep};
        QTest::newRow("wake up") << DesktopMock::managerPath << manager << "PrepareForSleep"
                                 << "b" << QVariantList{false} << QList<SystemEvent>{};
        QTest::newRow("lock") << DesktopMock::sessionPath << session << "Lock"
                              << "" << QVariantList{}
                              << QList<SystemEvent>{SystemEvent::screenLocked};
        QTest::newRow("screen saver on")
            << DesktopMock::screenSaverPath << DesktopMock::screenSaver << "ActiveChanged"
            << "b" << QVariantList{true} << QList<SystemEvent>{SystemEvent::displaySleep};
        QTest::newRow("screen saver off")
            << DesktopMock::screenSaverPath << DesktopMock::screenSaver << "ActiveChanged"
            << "b" << QVariantList{false} << QList<SystemEvent>{};
    }
    void desktopSignals() {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(QString, signature);
        QFETCH(QVariantList, args);
        QFETCH(QList<SystemEvent>, expected);

        LiveSystemEvents events(m_desktop.buses());
        QSignalSpy spy(&events, &SystemEvents::occurred);
        events.start();
        // Leaves the spy empty, so what follows comes from the row's signal and the marker.
        QVERIFY(watchesSession(spy));
        // The screen saver has a bus name of its own; the other paths in the table belong to
        // logind.
        const QString service =
            path == DesktopMock::screenSaverPath ? DesktopMock::screenSaver : DesktopMock::login1;
        QVERIFY(m_desktop.emitSignal(service, path, interface, name, signature, args));
        // A lock that follows on the same connection marks the end of what
        // the first signal caused.
        QVERIFY(lockDelivered());
        QList<SystemEvent> seen = eventsIn(spy);
        // Takes off the marker's event. In the lock row two locks were seen and one is left to
        // compare; in the wake-up row just the marker was seen and nothing is left.
        QCOMPARE(seen.takeLast(), SystemEvent::screenLocked);
        QCOMPARE(seen, expected);
    }

    void sessionTurningInactive() {
        LiveSystemEvents events(m_desktop.buses());
        QSignalSpy spy(&events, &SystemEvents::occurred);
        events.start();
        QVERIFY(watchesSession(spy));
        QVERIFY(m_desktop.setSessionActive(false));
        QTRY_COMPARE(eventsIn(spy), QList<SystemEvent>{SystemEvent::sessionInactive});
        QVERIFY(m_desktop.setSessionActive(true));
        QVERIFY(m_desktop.setSessionActive(false));
        // Two events after three changes: becoming active again adds none, and turning inactive a
        // second time is reported anew.
        QTRY_COMPARE(eventsIn(spy), QList<SystemEvent>(2, SystemEvent::sessionInactive));
    }

    // The sound server's events: only a new default input or output counts,
    // not a volume change, and nothing reaches a stopped listener.
    void soundServerChanges() {
        LiveSystemEvents events(m_desktop.buses());
        QSignalSpy spy(&events, &SystemEvents::occurred);
        events.start();
        // The volumes change first, so an event wrongly made from them would stand ahead of
        // outputChanged and spoil the comparison.
        QVERIFY(pactl(
            {QStringLiteral("set-sink-volume"), QStringLiteral("speaker"), QStringLiteral("50%")}));
        QVERIFY(pactl(
            {QStringLiteral("set-source-volume"), QStringLiteral("mic"), QStringLiteral("80%")}));
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        QTRY_COMPARE(eventsIn(spy), QList<SystemEvent>{SystemEvent::outputChanged});
        // The monitor of the speaker sink serves as a second input, different from the default
        // mic.
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("speaker.monitor")}));
        QTRY_COMPARE(eventsIn(spy),
                     (QList<SystemEvent>{SystemEvent::outputChanged, SystemEvent::inputChanged}));
        // cleanup() restores the default devices but not the volumes, so they are set back here.
        pactl(
            {QStringLiteral("set-sink-volume"), QStringLiteral("speaker"), QStringLiteral("100%")});
        pactl({QStringLiteral("set-source-volume"), QStringLiteral("mic"), QStringLiteral("100%")});

        events.stop();
        // Cleared after the stop, so events from the time of listening do not count against it.
        spy.clear();
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}));
        QVERIFY(m_desktop.emitSignal(DesktopMock::login1, DesktopMock::managerPath,
                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                     QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                     {true}));
        // The marker lock would itself be an event for a running listener, so it tests the stop as
        // well as ending the wait.
        QVERIFY(lockDelivered());
        QVERIFY(spy.isEmpty());
    }

    // Without the services (a bus where nobody answers) listening and
    // keeping awake go on without a word.
    void missingServicesArePassedOver() {
        // Turns any warning logged during this test into a failure, which is how "without a word"
        // is checked.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // No socket exists at this path, so the result is a connection object that is not
        // connected.
        QDBusConnection empty = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere"));
        LiveSystemEvents events({empty, empty});
        events.start();
        auto awake = KeepAwake::begin({empty, empty}, QStringLiteral("Recording"));
        // Gives late replies and their possible warnings time to come in while both objects are
        // alive.
        QTest::qWait(50);
        awake.reset();
        events.stop();
        // Qt keeps connections by name until told otherwise.
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }

    // An idle inhibitor (never a sleep block) and a screen-saver inhibition
    // are held exactly while the object lives.
    void keepAwakeHoldsAndReleases() {
        // The mock's counts run on across tests, so differences are checked, not totals.
        const int inhibitsBefore = m_desktop.screenSaverCalls(QStringLiteral("Inhibit"));
        const int releasesBefore = m_desktop.screenSaverCalls(QStringLiteral("UnInhibit"));
        auto awake = KeepAwake::begin(m_desktop.buses(), QStringLiteral("Recording"));
        // The four words are logind's what, who, why and mode; the reason given to begin() is the
        // third.
        QTRY_COMPARE(m_desktop.inhibitors(),
                     QStringList{QStringLiteral("idle Quillory Recording block")});
        QTRY_COMPARE(m_desktop.screenSaverCalls(QStringLiteral("Inhibit")), inhibitsBefore + 1);
        awake.reset();
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
        QTRY_COMPARE(m_desktop.screenSaverCalls(QStringLiteral("UnInhibit")), releasesBefore + 1);

        // Released before the answers came: the grants are undone as they
        // arrive.
        KeepAwake::begin(m_desktop.buses(), QStringLiteral("Recording")).reset();
        // Waited for first: the inhibitor list is also empty before any grant arrives, whereas
        // this count shows that the late grant came and was undone.
        QTRY_COMPARE(m_desktop.screenSaverCalls(QStringLiteral("UnInhibit")), releasesBefore + 2);
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
    }

public slots:
    void countLock() { ++m_locks; }

private:
    bool emitLock() {
        return m_desktop.emitSignal(DesktopMock::login1, DesktopMock::sessionPath,
                                    QStringLiteral("org.freedesktop.login1.Session"),
                                    QStringLiteral("Lock"), {}, {});
    }

    // A lock emitted and seen by the test's own listener on the same
    // connection: whoever else listens there has seen it too.
    bool lockDelivered() {
        // The counter is never reset, so just an increase over this value tells that the new lock
        // came in.
        const int before = m_locks;
        return emitLock() && QTest::qWaitFor([&] { return m_locks > before; }, 10000);
    }

    // The session's signals are followed once logind named the session:
    // locks go out until the events report one.
    bool watchesSession(QSignalSpy &spy) {
        // Locks sent before the session is known pass the listener by, so one is sent per round,
        // up to 200 with 10 ms between them. The spy is cleared on success to give the test a
        // clean start.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (!lockDelivered())
                return false;
            if (!spy.isEmpty()) {
                spy.clear();
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }

    int m_locks = 0;
};

QUILLORY_TEST_MAIN(TestSystemEvents)
#include "tst_systemevents.moc"

/*
 * Runs a real Recorder against a live sound server and a mocked desktop bus, and checks both what
 * it publishes and what its journal leaves on disk. Sound travels from paplay into the micfeed
 * sink, whose monitor feeds the mic source that the recorder captures into numbered segment files.
 * Most cases build a recorder through rig(), move its clock by hand, and cause pauses either by
 * reporting an event directly or by sending the real bus signal or device change. Default devices,
 * the call-audio setting and two environment variables are shared by the process or the server, so
 * cases put them back for the next one.
 */
#include "DesktopMock.h"
#include "MediaFixtures.h"
#include "PulseTest.h"
#include "TestMain.h"
#include "TestMount.h"
#include "capture/Recorder.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/CafReader.h"
#include "platform/audio/CafWriter.h"
#include "platform/pulse/MicrophoneRecorder.h"
#include "platform/session/SystemEvents.h"
#include "platform/settings/UserDefaults.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <cmath>

namespace {

// The fixtures and the frame counts below assume this rate: 4 * sampleRate is 64000 frames, or
// four seconds of mono sound.
constexpr int sampleRate = 16000;

bool pactl(const QStringList &args) {
    // True needs a process that started, ended by itself within QProcess's default wait and
    // returned 0. The output goes to the null device because callers need just the verdict; code
    // that reads what pactl prints runs its own process.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pactl"), args);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The sound server's default sink or source ("sink", "source") as it
// answers now; PipeWire's session manager applies a new default a moment
// after pactl returns.
QString defaultDevice(const QString &kind) {
    QProcess process;
    process.start(QStringLiteral("pactl"), {QStringLiteral("get-default-") + kind});
    // A failed query gives an empty string, which matches no device name, so a caller that polls
    // this simply tries again.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString journalPath(const QString &name) {
    return QDir(RecordingJournal::journalFolder()).filePath(name);
}

int64_t framesIn(const QString &path) {
    // A missing or unreadable file gives -1, not 0. Tests can therefore poll with "greater than"
    // from before the segment exists, and a file with no frames stays distinct from no file.
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

// The session as its journal record on disk has it.
std::optional<RecordingSession> savedRecord(const RecordingSession &session) {
    // Reads the file afresh on each call, so a comparison with recorder.session() shows that the
    // change reached the disk and not just memory.
    QFile file(RecordingJournal::recordPath(session));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RecordingSessionCoding::decode(file.readAll());
}

QStringList savedSegments(const RecordingSession &session) {
    const auto record = savedRecord(session);
    return record ? record->segmentFiles : QStringList{QStringLiteral("<no record>")};
}

double rms(const QList<int16_t> &samples) {
    // Summed as double because full-scale squares reach 2^30 each, which an int total could hold
    // for just one sample. The result is in 16-bit sample units, so a full-scale square wave gives
    // about 32767; an empty list gives 0 and avoids a division by zero.
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.isEmpty() ? 0 : std::sqrt(sum / samples.size());
}

QString segment(const RecordingSession &session, int number) {
    // Builds the name the recorder is expected to choose: the session id in upper case without
    // braces, then for number 2 the ending "-part2.caf". The tests compare against this string, so
    // a change to the naming scheme must be made here too.
    return session.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-part") +
           QString::number(number) + QStringLiteral(".caf");
}

// A 200 Hz square wave at full scale, 16-bit mono at 16 kHz, as a WAV file.
bool writeFullScaleWave(const QString &path, int seconds) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Two bytes per sample: 20 seconds give 20 * 16000 * 2 = 640000 bytes.
    const quint32 dataBytes = quint32(seconds * sampleRate * 2);
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while RIFF sizes and fields are little-endian. The
    // four-letter tags go through writeRawData because streaming a C string would put a length in
    // front of it.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own 8-byte tag and size: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // Format chunk, in order: its length of 16, PCM, one channel, the sample rate, bytes per
    // second, bytes per frame and bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    QByteArray data(qsizetype(dataBytes), Qt::Uninitialized);
    auto *samples = reinterpret_cast<int16_t *>(data.data());
    // The sign flips every 40 samples, so a period is 80 samples and 16000 / 80 gives the 200 Hz.
    // Samples 0 to 39 are high, 40 to 79 low.
    for (qsizetype i = 0; i < data.size() / 2; ++i)
        samples[i] = (i / 40) % 2 ? int16_t(-32768) : int16_t(32767);
    return file.write(header) == header.size() && file.write(data) == data.size();
}

} // namespace

// Qt Test runs the private slots: initTestCase once, then init and cleanup around each case and
// each data row. The bus mock and the two sound files are costly and shared by the cases, while a
// recorder lives inside one case.
class TestRecorder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DesktopMock m_desktop;
    QString m_speech;
    QString m_fullScale;
    // One player serves the cases. It may still be playing when a case ends, so cleanup kills it
    // before the next start.
    QProcess m_player;
    // Counts Lock signals that came back to this object over the bus; lockDelivered compares it
    // before and after.
    int m_locks = 0;

    // A recorder whose desktop events the test injects, on a clock the test
    // sets (seconds).
    struct Rig {
        // Not owned: the recorder owns the events object, so this pointer must not be used once
        // the recorder is gone.
        SystemEvents *events;
        std::unique_ptr<Recorder> recorder;
        double clock = 0;
    };
    std::unique_ptr<Rig> rig(bool liveEvents = false) {
        auto r = std::make_unique<Rig>();
        // Live events listen to the mocked desktop and the sound server; otherwise the object
        // reports just what a test passes to report().
        std::unique_ptr<SystemEvents> events =
            liveEvents ? SystemEvents::live(m_desktop.buses()) : std::make_unique<SystemEvents>();
        // Taken before the move below, which leaves the local pointer null.
        r->events = events.get();
        r->recorder = std::make_unique<Recorder>(std::move(events), m_desktop.buses());
        // The lambda keeps the address of the clock, not its value, so a test moves time by
        // assigning r->clock. That address stays valid after the return because the Rig sits on
        // the heap and only its owner changes.
        r->recorder->setClock([clock = &r->clock] { return *clock; });
        return r;
    }

    void playIntoMicrophone(const QString &file) {
        // micfeed is the sink whose monitor the mic source takes as its master, so what is played
        // there is heard as microphone input. The call returns once the player has started, not
        // when the sound ends.
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                  QStringLiteral("--device=micfeed"), file});
        QVERIFY(m_player.waitForStarted());
    }

    bool lockDelivered() {
        // Read before sending, so an earlier Lock cannot satisfy the wait. Tests send this signal
        // after others that should change nothing visible: there is no result to poll for, and the
        // arrival of a later signal marks that the bus has been delivering.
        const int before = m_locks;
        return m_desktop.emitSignal(DesktopMock::login1, DesktopMock::sessionPath,
                                    QStringLiteral("org.freedesktop.login1.Session"),
                                    QStringLiteral("Lock"), {}, {}) &&
               QTest::qWaitFor([&] { return m_locks > before; }, 10000);
    }

    static const QStringList &holdingAwake() {
        // The complete list expected from inhibitors() while a segment records. Comparing whole
        // lists also catches a second inhibitor taken by mistake, for example one left over from
        // before a pause.
        static const QStringList held{QStringLiteral("idle Quillory Recording block")};
        return held;
    }

public slots:
    // Has to be a slot, since the D-Bus connection in initTestCase names it through SLOT().
    void countLock() { ++m_locks; }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
        // Subscribed before any case runs, because lockDelivered would otherwise wait its full ten
        // seconds and fail.
        QVERIFY(m_desktop.bus().connect(DesktopMock::login1, DesktopMock::sessionPath,
                                        QStringLiteral("org.freedesktop.login1.Session"),
                                        QStringLiteral("Lock"), this, SLOT(countLock())));
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("Good morning everyone. Today we plan the launch of the new "
                                    "garden, the budget for the tools and the schedule for the "
                                    "volunteers. Then we take questions from the team."),
                     m_speech, &error),
                 qPrintable(error));
        // A full-scale square wave in the microphone's own format.
        m_fullScale = m_dir.filePath(QStringLiteral("fullscale.wav"));
        // Twenty seconds of tone, about as long as meterFollowsInput is willing to wait for the
        // level to rise.
        QVERIFY(writeFullScaleWave(m_fullScale, 20));
    }

    // Call capture is off unless a case turns it on before starting its recorder. Resetting it
    // here also covers a case that failed before it could switch the setting off.
    void init() { UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), false); }

    void cleanup() {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
        // The results are not checked here; the polls below look at the defaults themselves and
        // fail if either one did not take effect.
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
        // The next case starts from these defaults, and its own change must
        // be a change.
        QTRY_COMPARE(defaultDevice(QStringLiteral("sink")), QStringLiteral("speaker"));
        QTRY_COMPARE(defaultDevice(QStringLiteral("source")), QStringLiteral("mic"));
        // A recorder that a failed check left behind releases as it goes.
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
    }

    // The journal lists the segment from the moment it records, and the
    // segment holds what the microphone heard.
    void recordsSpeechIntoSegment() {
        // The player starts first so that the segment has speech in it from early on.
        playIntoMicrophone(m_speech);
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        QVERIFY(recorder.isRecording());
        QVERIFY(!recorder.isPaused());
        QVERIFY(recorder.errorMessage().isEmpty());
        const QString part1 = segment(recorder.session(), 1);
        QCOMPARE(recorder.session().segmentFiles, QStringList{part1});
        QCOMPARE(savedSegments(recorder.session()), QStringList{part1});

        // Polls the file while it is still being written, so this also requires that frames reach
        // the disk during the recording and not just at the close.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(journalPath(part1)) >= 4 * sampleRate, 20000);
        recorder.pause();
        const auto samples = CafReader::readSamples(journalPath(part1));
        QVERIFY(samples);
        // The lower bound repeats what the poll saw, now on the closed file. The upper bound of
        // 96000 frames leaves two seconds for polling and pausing, and would catch sound written
        // twice.
        QVERIFY2(samples->size() >= 4 * sampleRate && samples->size() < 6 * sampleRate,
                 qPrintable(QString::number(samples->size())));
        // espeak speech at full volume: far above the silence of an idle input.
        QVERIFY2(rms(*samples) > 500, qPrintable(QString::number(rms(*samples))));
        QCOMPARE(savedSegments(recorder.session()), QStringList{part1});

        // Stop joins the session into one file in the given folder and keeps
        // the session for the caller to file.
        const QString audioFolder = m_dir.filePath(QStringLiteral("audio"));
        QVERIFY(QDir().mkpath(audioFolder));
        // Called while paused: the last segment is already closed, and stop still has to deliver
        // it.
        const Recorder::Audio audio = QCoro::waitFor(recorder.stop(audioFolder));
        QCOMPARE(audio.files.size(), 1);
        QVERIFY(audio.files[0].startsWith(audioFolder + QLatin1Char('/')));
        QVERIFY(audio.files[0].endsWith(QStringLiteral(".m4a")));
        QVERIFY2(audio.duration >= 4, qPrintable(QString::number(audio.duration)));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.session().segmentFiles, QStringList{part1});
    }

    // Whole seconds while recording, the exact value at a pause, and the
    // next segment's number after a resume.
    void elapsedAndSegmentNumbers() {
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        QVERIFY(recorder.isRecording());
        // Just under a second must still show 0, which rules out rounding to the nearest second.
        // The wait gives the recorder time to publish a wrong value.
        r->clock = 0.96;
        QTest::qWait(120);
        QCOMPARE(recorder.elapsed(), 0.0);
        r->clock = 12.7;
        QTRY_COMPARE(recorder.elapsed(), 12.0);
        recorder.pause();
        QVERIFY(recorder.isPaused());
        QVERIFY(recorder.pauseReason().isEmpty());
        // Compared with == because QCOMPARE on doubles allows a small relative difference, and the
        // value at a pause has to be exact.
        QVERIFY(recorder.elapsed() == 12.7);
        QCOMPARE(recorder.level(), 0.0f);
        r->clock = 19; // paused: the clock goes on, the recording does not
        QTest::qWait(120);
        QVERIFY(recorder.elapsed() == 12.7);

        // Attached while paused, so the changes from the first segment are not counted.
        QSignalSpy published(&recorder, &Recorder::elapsedChanged);
        // The new segment starts at clock 20 on top of 12.7 recorded seconds. Clock 20.3 gives
        // 12.7 + 0.3 = 13 and 21.3 gives 14; the seven seconds spent paused are not in the sum.
        r->clock = 20;
        recorder.resume();
        QVERIFY(!recorder.isPaused());
        const QStringList parts{segment(recorder.session(), 1), segment(recorder.session(), 2)};
        QCOMPARE(recorder.session().segmentFiles, parts);
        QCOMPARE(savedSegments(recorder.session()), parts);
        QTRY_COMPARE(recorder.elapsed(), 12.0);
        r->clock = 20.3;
        QTRY_COMPARE(recorder.elapsed(), 13.0);
        r->clock = 21.3;
        QTRY_COMPARE(recorder.elapsed(), 14.0);
        QTest::qWait(120);
        // The first of the three is the step back from the exact 12.7 to the whole 12 on resuming.
        QCOMPARE(published.size(), 3); // 12, 13, 14: once per whole second
        recorder.discard();
    }

    void levelSteps_data() {
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("power");
        QTest::addColumn<QList<float>>("published");
        // The expected values close 40% of the gap to the target at each step: 0, 0.4, 0.4 + 0.4 *
        // 0.6 = 0.64, and so on. After 0.983204 the next step would be about 0.0067, too small to
        // publish, so the value repeats.
        QTest::newRow("full scale from 0")
            << 0.0f << 0.0f << QList<float>{0.4f,      0.64f,     0.784f,    0.8704f,   0.92224f,
                                            0.953344f, 0.972006f, 0.983204f, 0.983204f, 0.983204f};
        // Falling uses the same 40%: 0.5 * 0.6 = 0.3, then 0.18. From 0.023328 the next value
        // would be about 0.0140, a change of less than 0.01, so the level holds there.
        QTest::newRow("silence from 0.5")
            << 0.5f << -50.0f
            << QList<float>{0.3f, 0.18f, 0.108f, 0.0648f, 0.03888f, 0.023328f, 0.023328f};
        QTest::newRow("meter floor from 0.5")
            << 0.5f << MicrophoneRecorder::silencePower
            << QList<float>{0.3f, 0.18f, 0.108f, 0.0648f, 0.03888f, 0.023328f, 0.023328f};
        // 0.0166 * 0.6 = 0.00996 lies under 0.01 and becomes 0, although the change itself is also
        // under 0.01. The drop to 0 must therefore win over holding small steps, or the meter
        // would stay slightly lit in silence.
        QTest::newRow("below 1/60 drops to 0") << 0.0166f << -60.0f << QList<float>{0.0f, 0.0f};
        // Here 0.02 * 0.6 = 0.012 is still above 0.01 while the step of 0.008 is too small, so the
        // level does not move.
        QTest::newRow("from 1/60 to 0.025 stays") << 0.02f << -60.0f << QList<float>{0.02f};
        QTest::newRow("quiet input does not lift 0") << 0.0f << -49.0f << QList<float>{0.0f};
        QTest::newRow("not a number reads as full") << 0.0f << float(NAN) << QList<float>{0.4f};
    }
    void levelSteps() {
        QFETCH(float, start);
        QFETCH(float, power);
        QFETCH(QList<float>, published);
        float level = start;
        for (float expected : published) {
            // Feeds the function its own last result, not the expected one, so errors would add
            // up. The tolerance covers the rounding of the table to about six digits.
            level = Recorder::nextLevel(level, power);
            QVERIFY2(std::fabs(level - expected) < 1e-5f,
                     qPrintable(QStringLiteral("%1 instead of %2").arg(level).arg(expected)));
        }
    }

    // The meter reads a full-scale input as 0 dB, and the published level
    // climbs towards 1.
    void meterFollowsInput() {
        playIntoMicrophone(m_fullScale);
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        // With the steps in levelSteps, a full-scale input passes 0.95 at the sixth update,
        // 0.953344. An input read even slightly too quiet would settle lower.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.level() > 0.95f, 20000);
        recorder.pause();
        QCOMPARE(recorder.level(), 0.0f);
        recorder.discard();
    }

    // Each cause pauses with its own text; the first cause wins; a segment
    // closes and the computer may sleep again.
    void pauseReasons_data() {
        QTest::addColumn<SystemEvent>("event");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sleep") << SystemEvent::willSleep << Recorder::sleepReason;
        QTest::newRow("display sleep") << SystemEvent::displaySleep << Recorder::displaySleepReason;
        QTest::newRow("user switch") << SystemEvent::sessionInactive << Recorder::userSwitchReason;
        QTest::newRow("lock") << SystemEvent::screenLocked << Recorder::lockReason;
        QTest::newRow("microphone changed")
            << SystemEvent::inputChanged << Recorder::microphoneChangedReason;
        QTest::newRow("microphone stopped")
            << SystemEvent::microphoneStopped << Recorder::microphoneStoppedReason;
    }
    void pauseReasons() {
        QFETCH(SystemEvent, event);
        QFETCH(QString, reason);
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        // Polled because the inhibitor is taken over the bus and may appear after start() has
        // completed.
        QTRY_COMPARE(m_desktop.inhibitors(), holdingAwake());
        r->clock = 3.25;
        // The report acts synchronously, so the pause, its reason and the elapsed time are checked
        // right away; only the inhibitor needs polling.
        r->events->report(event);
        QVERIFY(recorder.isPaused());
        QCOMPARE(recorder.pauseReason(), reason);
        QVERIFY(recorder.elapsed() == 3.25);
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
        // Later causes leave the first reason.
        r->events->report(event == SystemEvent::willSleep ? SystemEvent::screenLocked
                                                          : SystemEvent::willSleep);
        QCOMPARE(recorder.pauseReason(), reason);

        recorder.resume();
        QVERIFY(!recorder.isPaused());
        QVERIFY(recorder.pauseReason().isEmpty());
        QCOMPARE(savedSegments(recorder.session()).size(), 2);
        QTRY_COMPARE(m_desktop.inhibitors(), holdingAwake());
        recorder.discard();
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
    }

    void userPauseKeepsNoReason() {
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        recorder.pause();
        // An empty reason counts as a reason already given: the user's own pause must not turn
        // into a lock message afterwards.
        r->events->report(SystemEvent::screenLocked);
        QVERIFY(recorder.isPaused());
        QVERIFY(recorder.pauseReason().isEmpty());
        recorder.discard();
    }

    // The desktop's own signals on D-Bus: a display sleep then a system
    // sleep keeps the display's reason; the computer is kept awake exactly
    // while a segment records; after the end nothing reaches the recorder.
    void desktopPausesAndKeepAwake() {
        // Live events, so the pauses here come through the mocked bus and are polled for, unlike
        // those in pauseReasons.
        auto r = rig(true);
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        QTRY_COMPARE(m_desktop.inhibitors(), holdingAwake());
        QVERIFY(m_desktop.emitSignal(DesktopMock::screenSaver, DesktopMock::screenSaverPath,
                                     DesktopMock::screenSaver, QStringLiteral("ActiveChanged"),
                                     QStringLiteral("b"), {true}));
        QTRY_COMPARE(recorder.pauseReason(), Recorder::displaySleepReason);
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
        QVERIFY(m_desktop.emitSignal(DesktopMock::login1, DesktopMock::managerPath,
                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                     QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                     {true}));
        // The sleep signal should leave the reason alone, so there is nothing to poll for; the
        // Lock sent after it marks when to look.
        QVERIFY(lockDelivered());
        QCOMPARE(recorder.pauseReason(), Recorder::displaySleepReason);

        recorder.resume();
        QVERIFY(!recorder.isPaused());
        QTRY_COMPARE(m_desktop.inhibitors(), holdingAwake());
        QCoro::waitFor(recorder.stop(m_dir.filePath(QStringLiteral("audio"))));
        QVERIFY(!recorder.isRecording());
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());

        QVERIFY(m_desktop.emitSignal(DesktopMock::login1, DesktopMock::managerPath,
                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                     QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                     {true}));
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("speaker.monitor")}));
        QVERIFY(lockDelivered());
        // The change of source comes from the sound server and not over the bus, so the Lock above
        // says nothing about its arrival. This wait gives it time.
        QTest::qWait(100);
        QVERIFY(!recorder.isPaused());
        QVERIFY(recorder.pauseReason().isEmpty());
        QVERIFY(!recorder.isRecording());
        QCOMPARE(m_desktop.inhibitors(), QStringList());
    }

    // A new default input pauses; Resume records from the new one.
    void microphoneChange() {
        auto r = rig(true);
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("speaker.monitor")}));
        QTRY_COMPARE(recorder.pauseReason(), Recorder::microphoneChangedReason);
        recorder.resume();
        QVERIFY(!recorder.isPaused());
        const QString part2 = journalPath(segment(recorder.session(), 2));
        // Checks that frames arrive from the new source, not what they sound like.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(part2) > 0, 20000);
        recorder.discard();
    }

    // The input going away under a segment pauses the recording; the
    // segment keeps what it had.
    void microphoneStops() {
        QProcess list;
        // The short listing is one module per line with tab-separated fields, index first. The
        // index is needed because unloading by name would remove the other remap modules as well.
        list.start(QStringLiteral("pactl"),
                   {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
        QVERIFY(list.waitForFinished());
        QString remap;
        for (const QString &line :
             QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("module-remap-source")) &&
                line.contains(QLatin1String("source_name=mic")))
                remap = line.section(QLatin1Char('\t'), 0, 0);
        QVERIFY(!remap.isEmpty());

        playIntoMicrophone(m_speech);
        // Without live events the test reports nothing here, so the reason seen below has to come
        // from the capture itself and cannot be confused with a change of the default input.
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        const QString part1 = journalPath(segment(recorder.session(), 1));
        // Half a second, 8000 frames, must be on disk before the source goes, so that the check
        // after the stop has something to lose.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(part1) > sampleRate / 2, 20000);
        QVERIFY(pactl({QStringLiteral("unload-module"), remap}));
        QTRY_COMPARE(recorder.pauseReason(), Recorder::microphoneStoppedReason);
        // The server gives no source back by itself: mic is loaded again on the same master and
        // made the default, both for the resume below and for the cases that follow.
        QVERIFY(
            pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                   QStringLiteral("source_name=mic"), QStringLiteral("master=micfeed.monitor")}));
        QVERIFY(pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}));
        QVERIFY(framesIn(part1) > sampleRate / 2);
        recorder.resume();
        QVERIFY(!recorder.isPaused());
        recorder.discard();
    }

    // Meeting Mode: the call is captured while it plays in headphones, and
    // the capture follows the output as it changes.
    void callAudioFollowsOutput() {
        // Setting and default sink are in place before the recorder is built, so the first segment
        // begins with its call clip at offset 0.
        UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), true);
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        auto r = rig(true);
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        QCOMPARE(recorder.detectedOutput(), Recorder::Output::headphones);
        QVERIFY(recorder.recordingCallAudio());
        QVERIFY(!recorder.callAudioOnSpeakers());
        const QString part1 = segment(recorder.session(), 1);
        // Cuts off ".caf", so "...-part1.caf" gives "...-part1-call1.caf" for the clip's name.
        const QString stem1 = part1.chopped(4);
        QList<CallClip> clips{{part1, stem1 + QStringLiteral("-call1.caf"), 0}};
        QCOMPARE(recorder.session().callClips, clips);
        QCOMPARE(savedRecord(recorder.session())->callClips, clips);

        r->clock = 3.5;
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")}));
        QTRY_COMPARE(recorder.outputNotice(), Recorder::speakersNotice);
        QVERIFY(!recorder.recordingCallAudio());
        QCOMPARE(recorder.detectedOutput(), Recorder::Output::speakers);
        QVERIFY(recorder.callAudioOnSpeakers());

        r->clock = 5.25;
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        QTRY_COMPARE(recorder.outputNotice(), Recorder::headphonesNotice);
        QVERIFY(recorder.recordingCallAudio());
        // The offset is the position in the segment where the clip begins. The segment started at
        // clock 0 and the headphones came back at 5.25; the time on speakers belongs to neither
        // clip.
        clips << CallClip{part1, stem1 + QStringLiteral("-call2.caf"), 5.25};
        QCOMPARE(recorder.session().callClips, clips);
        QCOMPARE(savedRecord(recorder.session())->callClips, clips);
        QVERIFY(QFile::exists(journalPath(stem1 + QStringLiteral("-call1.caf"))));
        QVERIFY(QFile::exists(journalPath(stem1 + QStringLiteral("-call2.caf"))));

        // A new segment starts its clips from 1.
        recorder.pause();
        QVERIFY(!recorder.recordingCallAudio());
        r->clock = 9;
        recorder.resume();
        const QString part2 = segment(recorder.session(), 2);
        const QString stem2 = part2.chopped(4);
        // Offset 0 although the clock reads 9, since offsets count from the start of their own
        // segment.
        clips << CallClip{part2, stem2 + QStringLiteral("-call1.caf"), 0};
        QCOMPARE(recorder.session().callClips, clips);

        // The user's choice: speakers stops the capture without a notice;
        // choosing the detected output again clears the choice.
        recorder.setOutputNotice({});
        recorder.chooseOutput(Recorder::Output::speakers);
        QCOMPARE(recorder.chosenOutput(), std::optional(Recorder::Output::speakers));
        QVERIFY(!recorder.recordingCallAudio());
        recorder.chooseOutput(Recorder::Output::headphones);
        QCOMPARE(recorder.chosenOutput(), std::nullopt);
        QVERIFY(recorder.recordingCallAudio());
        // Going back to headphones opens a new clip instead of continuing the old one: two in the
        // first segment and now two in the second.
        QCOMPARE(recorder.session().callClips->size(), 4);

        // A device event that keeps the detection drops the user's choice,
        // and tells of the change it makes.
        recorder.chooseOutput(Recorder::Output::speakers);
        r->events->report(SystemEvent::outputPortChanged);
        QCOMPARE(recorder.chosenOutput(), std::nullopt);
        QCOMPARE(recorder.outputNotice(), Recorder::headphonesNotice);
        QVERIFY(recorder.recordingCallAudio());

        // Meeting Mode off: the recording screen asks again.
        UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), false);
        // Changing the setting alone is not relied on to stop a running capture; this call makes
        // the recorder look at it again.
        recorder.updateCallCapture();
        QVERIFY(!recorder.recordingCallAudio());
        recorder.discard();
    }

    // A session found at launch is adopted paused, with its recorded time,
    // and goes on with the next segment number.
    void resumesRecoveredSession() {
        RecordingSession session;
        session.segmentFiles = {segment(session, 1), segment(session, 2)};
        const QList<double> seconds{10.5, 4.25};
        for (int i = 0; i < 2; ++i) {
            CafWriter writer;
            QVERIFY(writer.open(journalPath(session.segmentFiles[i])));
            // 10.5 seconds are 168000 frames and 4.25 are 68000. The recorder is expected to find
            // the 14.75 seconds from these files, as the test passes no duration.
            const QList<int16_t> silence(qsizetype(seconds[i] * sampleRate), 0);
            QVERIFY(writer.write(silence.constData(), silence.size()));
            QVERIFY(writer.close());
        }
        RecordingJournal::saveSession(session);

        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.resumeRecovered(session));
        QVERIFY(recorder.isRecording());
        QVERIFY(recorder.isPaused());
        QCOMPARE(recorder.pauseReason(), Recorder::recoveredReason);
        QVERIFY(recorder.elapsed() == 14.75);
        QVERIFY(recorder.errorMessage().isEmpty());
        QCOMPARE(savedSegments(recorder.session()), session.segmentFiles);
        // An adopted session is paused with no segment open, so it must not keep the computer
        // awake.
        QCOMPARE(m_desktop.inhibitors(), QStringList());

        // The clock's jump to 100 must not count. Resumed there and paused at 101.5, the session
        // gains 1.5 seconds: 14.75 + 1.5 = 16.25, exact in binary, so == holds.
        r->clock = 100;
        recorder.resume();
        QVERIFY(!recorder.isPaused());
        QCOMPARE(savedSegments(recorder.session()),
                 session.segmentFiles + QStringList{segment(session, 3)});
        r->clock = 101.5;
        recorder.pause();
        QVERIFY(recorder.elapsed() == 16.25);
        recorder.discard();
    }

    void discardThrowsSessionAway() {
        auto r = rig();
        Recorder &recorder = *r->recorder;
        QCoro::waitFor(recorder.start());
        // A copy, because the record and segment paths are still needed after discard() has
        // dropped the session.
        const RecordingSession session = recorder.session();
        QVERIFY(QFile::exists(RecordingJournal::recordPath(session)));
        recorder.discard();
        QVERIFY(!recorder.isRecording());
        QVERIFY(!recorder.isPaused());
        QCOMPARE(recorder.level(), 0.0f);
        QVERIFY(!QFile::exists(RecordingJournal::recordPath(session)));
        QVERIFY(!QFile::exists(journalPath(segment(session, 1))));
        QTRY_COMPARE(m_desktop.inhibitors(), QStringList());
        r->events->report(SystemEvent::willSleep);
        QVERIFY(!recorder.isPaused());
    }

    // A full disk is named as the reason a recording cannot start.
    void startOnAFullDiskSaysTheDiskIsFull() {
        const auto disk = TestMount::smallDisk(256);
        QVERIFY(disk->isMounted());
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // The journal folder follows this variable, which moves the recording onto the small disk
        // for this case.
        qputenv("XDG_DATA_HOME", disk->path().toLocal8Bit());
        // Made before the disk is filled, so that the recording itself is what fails and not the
        // creation of its folder.
        QVERIFY(QDir().mkpath(RecordingJournal::journalFolder()));
        {
            QFile filler(disk->path() + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // flush() pushes each block out of QFile's buffer; without it a write could report
            // success while the disk is already full. The file stays in place after the scope
            // closes it.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        auto r = rig();
        QCoro::waitFor(r->recorder->start());
        // Put back before the checks, because a failed check returns from the function at once and
        // later cases would then use this disk.
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(!r->recorder->isRecording());
        QCOMPARE(r->recorder->errorMessage(), Recorder::diskFullAtStartText);
    }

    // No sound server: nothing starts and no record is left.
    void failedStartLeavesNothing() {
        const QByteArray server = qgetenv("PULSE_SERVER");
        // The sound client library reads its server address from this variable, and no socket
        // exists at this path, so connecting fails.
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        auto r = rig();
        Recorder &recorder = *r->recorder;
        const RecordingSession placeholder = recorder.session();
        QCoro::waitFor(recorder.start());
        // Restored before the checks: a failed one returns early, and the pactl processes in
        // cleanup inherit this environment.
        qputenv("PULSE_SERVER", server);
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.errorMessage(), Recorder::couldNotStartText);
        QVERIFY(!QFile::exists(RecordingJournal::recordPath(recorder.session())));
        QVERIFY(!QFile::exists(journalPath(segment(recorder.session(), 1))));
        // Even a failed start replaces the session the recorder was built with, so the file checks
        // above use the id of the attempt itself.
        QVERIFY(recorder.session().id != placeholder.id);
        // Stopping after a failed start has to be harmless and give no files and no duration.
        const Recorder::Audio audio =
            QCoro::waitFor(recorder.stop(m_dir.filePath(QStringLiteral("audio"))));
        QVERIFY(audio.files.isEmpty());
        QCOMPARE(audio.duration, 0.0);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included below, after the definition.
QUILLORY_TEST_MAIN(TestRecorder)
#include "tst_recorder.moc"

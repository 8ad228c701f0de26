/*
 * Tests the recording of system output through a PulseAudio monitor, and the decision whether that
 * output is headphones or speakers. The decision is checked on sink descriptions filled in by
 * hand; the recording is checked by playing synthesized speech into the server's speaker sink and
 * reading the clip back. The tests share the temporary folder, the speech file and one player
 * process, which cleanup() stops after each test. They also share the server and the environment,
 * so a test that changes the default sink or PULSE_SERVER puts it back before its checks can
 * return early.
 */
#include "PulseTest.h"
#include "TestMain.h"
#include "capture/OutputTransport.h"
#include "capture/SystemAudioTap.h"
#include "platform/audio/CafReader.h"
#include "platform/pulse/PulseContext.h"
#include "platform/pulse/PulseSinkInfo.h"

#include <QFile>
#include <QProcess>

#include <pulse/def.h>
#include <pulse/error.h>

#include <cmath>

// QtTest keeps table columns as meta types, so a type needs to be known there before addColumn()
// and QFETCH can carry it.
Q_DECLARE_METATYPE(OutputTransport)
Q_DECLARE_METATYPE(SystemAudioTap::Output)

namespace {

// In hertz; turns seconds into frames, so 3 seconds are 48000 frames.
constexpr int sampleRate = 16000;

// Root mean square level in sample units: a constant 300 gives 300. The empty case is handled
// first to avoid dividing by zero, and the sum is a double because squares of 16-bit samples soon
// outgrow an int.
double rms(const QList<int16_t> &samples) {
    if (samples.isEmpty())
        return 0;
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

// capture() polls this while the clip is still being written. The -1 for a clip that cannot be
// read yet is below any target, so polling simply goes on.
int64_t framesIn(const QString &clip) {
    const auto info = CafReader::probe(clip);
    return info ? info->frameCount : -1;
}

// Runs a pactl command against the test server.
bool pactl(const QStringList &args) {
    // execute() waits for pactl to end, so a change has been made by the time this returns. A
    // pactl that cannot be started or crashes gives a negative code and counts as failure too.
    return QProcess::execute(QStringLiteral("pactl"), args) == 0;
}

} // namespace

// QtTest runs initTestCase() once before the tests and cleanup() after each of them, failed ones
// included.
class TestSystemAudioTap : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written once by initTestCase() and only read afterwards.
    QString m_speech; // a few seconds of spoken English
    QProcess m_player;

    // Returns while the file is still playing. The device is named explicitly, so the sound goes
    // to the speaker sink even if the default changes, and the short latency keeps the player from
    // buffering far ahead. Being started only means the process runs; sound may follow later.
    void play(const QString &file) {
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                  QStringLiteral("--device=speaker"), file});
        QVERIFY(m_player.waitForStarted());
    }

    // Records until the clip holds at least `seconds` of audio. The first
    // buffer of an idle monitor can come late, so samples are counted rather
    // than the clock watched.
    void capture(SystemAudioTap &tap, const QString &clip, int seconds) {
        // A failed start fills in either a failure with its step or the writer's message, so the
        // text shown takes whichever is there.
        SystemAudioTap::StartError error;
        QVERIFY2(tap.start(clip, &error),
                 qPrintable(error.failure ? error.failure->step : error.writerError));
        // Runs the event loop between checks, for up to 20 seconds. If that is not enough the
        // macro returns from here, and stopping is left to the destructor of the caller's tap.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(clip) >= int64_t(seconds) * sampleRate, 20000);
        tap.stop();
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        // Waits until the WAV is complete. The text has to last longer than the 3 seconds recorded
        // plus the 300 ms wait in capturesWhatIsPlayedAsSixteenKilohertzMono(). If this fails,
        // QtTest runs none of the tests.
        const int status = QProcess::execute(
            QStringLiteral("espeak-ng"),
            {QStringLiteral("-v"), QStringLiteral("en-us+klatt"), QStringLiteral("-s"),
             QStringLiteral("150"), QStringLiteral("-w"), m_speech,
             QStringLiteral("Good morning everyone. Thank you for joining the call today. "
                            "We will go over the plan for the launch, the budget and the "
                            "schedule, and then take questions from the team.")});
        QCOMPARE(status, 0);
    }

    // The speech usually outlasts the test that plays it. Waiting after the kill matters, because
    // a QProcess that is still running refuses the next start(), and leftover sound would spoil
    // the silence test.
    void cleanup() {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
    }

    // Each row describes a sink as the server would report it, with the transport and the output
    // expected from it. The rows are grouped by transport because that picks the rule: built-in
    // outputs go by their port, screens and network outputs are always speakers, and the rest go
    // by words.
    void detection_data() {
        QTest::addColumn<QString>("sinkName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("portName");
        QTest::addColumn<PulsePortType>("portType");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<OutputTransport>("transport");
        QTest::addColumn<SystemAudioTap::Output>("output");

        using T = OutputTransport;
        const auto headphones = SystemAudioTap::Output::headphones;
        const auto speakers = SystemAudioTap::Output::speakers;
        // Shared property sets, written as key=value and split in detection(). They give the bus,
        // and rows that need something else to decide spell out their own.
        const QStringList pci{QStringLiteral("device.bus=pci"),
                              QStringLiteral("device.form_factor=internal")};
        const QStringList usb{QStringLiteral("device.bus=usb")};
        const QStringList bluetooth{QStringLiteral("device.bus=bluetooth"),
                                    QStringLiteral("device.api=bluez")};

        // Built in: the active jack decides, whatever the name says.
        QTest::newRow("built-in, headphones port")
            << "alsa_output.pci"
            << "Built-in Audio Analog Stereo"
            << "analog-output-headphones" << PulsePortType::headphones << pci << T::builtIn
            << headphones;
        QTest::newRow("built-in, headset port")
            << "alsa_output.pci"
            << "Built-in Audio"
            << "analog-output-headset" << PulsePortType::headset << pci << T::builtIn << headphones;
        // The port has no known type, so the word in its name decides.
        QTest::newRow("built-in, headphones port known by name only")
            << "alsa_output.pci"
            << "Built-in Audio"
            << "[Out] Headphones" << PulsePortType::unknown << pci << T::builtIn << headphones;
        // The port type says it is not headphones, and that outweighs the description.
        QTest::newRow("built-in, speaker port named Headphones")
            << "alsa_output.pci"
            << "Headphones"
            << "analog-output-speaker" << PulsePortType::other << pci << T::builtIn << speakers;
        QTest::newRow("built-in, line out")
            << "alsa_output.pci"
            << "Built-in Audio"
            << "analog-output-lineout" << PulsePortType::other << pci << T::builtIn << speakers;
        // Without a port a built-in output counts as speakers, even though the description says
        // Headphone. A USB output with nothing to go by falls the other way, to headphones.
        QTest::newRow("built-in, no port readable")
            << "alsa_output.pci"
            << "Built-in Audio Headphone"
            << "" << PulsePortType::unknown << pci << T::builtIn << speakers;

        // Screens and network speakers are speakers, even with headphone words.
        QTest::newRow("HDMI port")
            << "alsa_output.pci.hdmi-stereo"
            << "Built-in Audio Digital Stereo (HDMI)"
            << "hdmi-output-0" << PulsePortType::hdmi << pci << T::hdmi << speakers;
        // The bus alone would make this built in; the profile name turns it into HDMI, so the word
        // Headphone is not looked at.
        QTest::newRow("HDMI profile, no port")
            << "alsa_output.pci"
            << "Headphone Dock"
            << "" << PulsePortType::unknown
            << QStringList{QStringLiteral("device.bus=pci"),
                           QStringLiteral("device.profile.name=hdmi-stereo")}
            << T::hdmi << speakers;
        // Only the port name tells this apart from a built-in output, since the port type is
        // unknown and the properties are the same.
        QTest::newRow("DisplayPort")
            << "alsa_output.pci"
            << "Headset Screen"
            << "[Out] DisplayPort1" << PulsePortType::unknown << pci << T::displayPort << speakers;
        QTest::newRow("AirPlay receiver")
            << "raop_output.kitchen.local"
            << "AirPort Express headphone jack" << QStringLiteral("") << PulsePortType::unknown
            << QStringList{QStringLiteral("device.api=raop")} << T::airPlay << speakers;
        // A sink forwarded to another machine is put under airPlay as well, which makes it
        // speakers despite its description.
        QTest::newRow("sink on another machine")
            << "tunnel.office.local.speaker"
            << "Headphones on office" << QStringLiteral("") << PulsePortType::unknown
            << QStringList{QStringLiteral("tunnel.remote.server=office.local")} << T::airPlay
            << speakers;

        // Everything else: headphone words, then speaker words, else headphones.
        QTest::newRow("USB headset") << "alsa_output.usb-Logitech"
                                     << "Logitech USB Headset Analog Stereo"
                                     << "" << PulsePortType::unknown << usb << T::usb << headphones;
        QTest::newRow("USB Dell Display")
            << "alsa_output.usb-Dell"
            << "Dell Display Audio Analog Stereo"
            << "" << PulsePortType::unknown << usb << T::usb << speakers;
        // Both kinds of word are present, so this row fixes the order in which they are tried.
        QTest::newRow("USB headphone and speaker: headphone words first")
            << "alsa_output.usb"
            << "Speaker and Headphone Amp"
            << "" << PulsePortType::unknown << usb << T::usb << headphones;
        // With no telling word the answer is headphones.
        QTest::newRow("USB no keyword")
            << "alsa_output.usb"
            << "USB Audio Device Analog Stereo"
            << "" << PulsePortType::unknown << usb << T::usb << headphones;
        // Words are matched without regard to case.
        QTest::newRow("USB upper case")
            << "alsa_output.usb"
            << "JBL SOUNDBAR"
            << "" << PulsePortType::unknown << usb << T::usb << speakers;
        QTest::newRow("USB studio monitor")
            << "alsa_output.usb"
            << "Studio Monitor 5"
            << "" << PulsePortType::unknown << usb << T::usb << speakers;
        // The description has no telling word and would give headphones, as in the row without a
        // keyword; the form factor changes that to speakers.
        QTest::newRow("USB speaker by form factor")
            << "alsa_output.usb"
            << "USB Audio Device"
            << "" << PulsePortType::unknown
            << QStringList{QStringLiteral("device.bus=usb"),
                           QStringLiteral("device.form_factor=speaker")}
            << T::usb << speakers;
        QTest::newRow("Bluetooth AirPods")
            << "bluez_sink.AA"
            << "AirPods Pro"
            << "" << PulsePortType::unknown << bluetooth << T::bluetooth << headphones;
        QTest::newRow("Bluetooth buds")
            << "bluez_sink.BB"
            << "Galaxy Buds2"
            << "" << PulsePortType::unknown << bluetooth << T::bluetooth << headphones;
        // The description ends in speaker, yet headphones are expected: a headphone word matches
        // earlier and the speaker words are not reached.
        QTest::newRow("Bluetooth Beats speaker")
            << "bluez_sink.CC"
            << "Beats Pill speaker"
            << "" << PulsePortType::unknown << bluetooth << T::bluetooth << headphones;
        // The word stands at the end and in mixed case, and still has to be found.
        QTest::newRow("Bluetooth tv anywhere")
            << "bluez_sink.DD"
            << "LG WebOS Tv"
            << "" << PulsePortType::unknown << bluetooth << T::bluetooth << speakers;
        QTest::newRow("Bluetooth HomePod")
            << "bluez_sink.EE"
            << "HomePod mini"
            << "" << PulsePortType::unknown << bluetooth << T::bluetooth << speakers;

        // No hardware: the names alone decide.
        QTest::newRow("null sink, no keyword")
            << "auto_null"
            << "Dummy Output" << QStringLiteral("") << PulsePortType::unknown
            << QStringList{QStringLiteral("device.class=abstract")} << T::virtualDevice
            << headphones;
        QTest::newRow("test server's speaker")
            << "speaker"
            << "Speaker" << QStringLiteral("") << PulsePortType::unknown
            << QStringList{QStringLiteral("device.class=abstract")} << T::virtualDevice << speakers;
        // Description and form factor agree here, the counterpart of the speaker row above.
        QTest::newRow("test server's headphones")
            << "headphones"
            << "Headphones"
            << "" << PulsePortType::unknown
            << QStringList{QStringLiteral("device.class=abstract"),
                           QStringLiteral("device.form_factor=headphone")}
            << T::virtualDevice << headphones;
        // No port, no properties and no description: the transport stays unknown and the fallback
        // of headphones applies.
        QTest::newRow("nothing known")
            << "x"
            << ""
            << "" << PulsePortType::unknown << QStringList{} << T::unknown << headphones;
    }

    void detection() {
        QFETCH(QString, sinkName);
        QFETCH(QString, description);
        QFETCH(QString, portName);
        QFETCH(PulsePortType, portType);
        QFETCH(QStringList, properties);
        QFETCH(OutputTransport, transport);
        QFETCH(SystemAudioTap::Output, output);

        PulseSinkInfo sink;
        sink.name = sinkName;
        sink.description = description;
        // PulseAudio names the monitor of a sink after the sink, with .monitor added.
        sink.monitorSource = sinkName + QStringLiteral(".monitor");
        sink.activePortName = portName;
        sink.activePortType = portType;
        // Splits at the first equals sign: device.bus=usb becomes the key device.bus and the value
        // usb. The second call takes everything after that sign, so a value may itself contain
        // one.
        for (const QString &p : properties)
            sink.properties.insert(p.section(QLatin1Char('='), 0, 0),
                                   p.section(QLatin1Char('='), 1));
        QCOMPARE(transportOf(sink), transport);
        QCOMPARE(SystemAudioTap::outputFor(&sink), output);
    }

    // No sink information at all gives the same answer as a sink about which nothing is known.
    void unreadableOutputCountsAsHeadphones() {
        QCOMPARE(SystemAudioTap::outputFor(nullptr), SystemAudioTap::Output::headphones);
    }

    void detectsTheServersDefaultOutput() {
        QCOMPARE(SystemAudioTap::detectOutput(), SystemAudioTap::Output::speakers);
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        // The result is kept and compared only after the default sink is back. A failed QCOMPARE
        // returns at once and would leave the headphones as default for the later tests.
        const auto switched = SystemAudioTap::detectOutput();
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")}));
        QCOMPARE(switched, SystemAudioTap::Output::headphones);

        SystemAudioTap tap;
        // The id is the name of the monitor source, not of the sink, and is available without
        // starting the tap.
        QCOMPARE(tap.defaultOutputUID(), QStringLiteral("speaker.monitor"));
    }

    void capturesWhatIsPlayedAsSixteenKilohertzMono() {
        const QString clip = m_dir.filePath(QStringLiteral("played-call1.caf"));
        SystemAudioTap tap;
        play(m_speech);
        capture(tap, clip, 3);
        // Taken right after stop() and compared again 300 ms later, while the player still feeds
        // the sink. A late buffer written to the clip would change the size.
        const qint64 sizeAtStop = QFileInfo(clip).size();

        // Still playing: nothing reaches the clip after stop() returned.
        QTest::qWait(300);
        QCOMPARE(QFileInfo(clip).size(), sizeAtStop);

        const auto info = CafReader::probe(clip);
        QVERIFY(info);
        QCOMPARE(info->sampleRate, 16000.0);
        QCOMPARE(info->channels, 1);
        // At least 48000 frames, not exactly, because more audio can arrive between the last poll
        // and stop().
        QVERIFY(info->frameCount >= 3 * sampleRate);
        const auto samples = CafReader::readSamples(clip);
        QVERIFY(samples);
        const double level = rms(*samples);
        // 300 is about one percent of 16-bit full scale: low enough for quiet speech, yet far
        // above the limit of 5 in the silence test. A clip of the right length but without sound
        // fails here.
        QVERIFY2(level > 300, qPrintable(QString::number(level)));
    }

    // An idle sink still has to deliver audio, since capture() waits for 3 seconds' worth of
    // frames. The clip must therefore hold silence for the whole time rather than be short or
    // empty.
    void capturesSilenceWhenNothingPlays() {
        const QString clip = m_dir.filePath(QStringLiteral("silent-call1.caf"));
        SystemAudioTap tap;
        capture(tap, clip, 3);
        const auto samples = CafReader::readSamples(clip);
        QVERIFY(samples);
        QVERIFY(samples->size() >= 3 * sampleRate);
        QVERIFY2(rms(*samples) < 5, qPrintable(QString::number(rms(*samples))));
    }

    // Covers stop() on a tap that never started, straight after a start, and repeated.
    void stopIsSafeEarlyLateAndTwice() {
        SystemAudioTap never;
        never.stop();
        never.stop();

        const QString clip = m_dir.filePath(QStringLiteral("brief-call1.caf"));
        {
            // The inner scope ends the tap before the clip is read. Since stop() follows start()
            // at once, hardly any audio may have arrived, so only the format is checked and not
            // the length.
            SystemAudioTap tap;
            play(m_speech);
            QVERIFY(tap.start(clip));
            tap.stop();
            tap.stop();
        } // and once more by the destructor
        const auto info = CafReader::probe(clip);
        QVERIFY(info);
        QCOMPARE(info->channels, 1);
    }

    // The parent folder does not exist, so the file cannot be created. The error must come as the
    // writer's text with no failure set, which lets a caller tell it from an audio server problem.
    void clipThatCannotBeMadeIsTheWritersError() {
        SystemAudioTap tap;
        SystemAudioTap::StartError error;
        QVERIFY(!tap.start(m_dir.filePath(QStringLiteral("missing/folder/x-call1.caf")), &error));
        QVERIFY(!error.failure);
        QVERIFY(!error.writerError.isEmpty());
        tap.stop();
        tap.stop();
    }

    void toolReportsTheOutputAndRecordsAClip() {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL), {QStringLiteral("output")});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        // The line gives the decision, the sink name and the description. It relies on speaker
        // being the default sink, as detectsTheServersDefaultOutput() leaves it.
        QCOMPARE(tool.readAllStandardOutput(),
                 QByteArray("speakers (sink speaker, \"Speaker\")\n"));

        const QString clip = m_dir.filePath(QStringLiteral("tool-call1.caf"));
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("tap"), QStringLiteral("--seconds"), QStringLiteral("1"), clip});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        const auto info = CafReader::probe(clip);
        QVERIFY(info);
        QCOMPARE(info->sampleRate, 16000.0);

        // A length of 0 is refused with exit code 2 instead of producing a clip. The same QProcess
        // can be used again because each run was waited for.
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("tap"), QStringLiteral("--seconds"), QStringLiteral("0"), clip});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 2);
    }

    void missingServerFailsAtTheOutputDevice() {
        const QByteArray server = qgetenv("PULSE_SERVER");
        // Points clients at a socket path where nothing listens. Both the start and the detection
        // have to happen before the variable is restored.
        qputenv("PULSE_SERVER",
                "unix:" + m_dir.filePath(QStringLiteral("no-such-socket")).toLocal8Bit());
        const QString clip = m_dir.filePath(QStringLiteral("nobody-call1.caf"));
        SystemAudioTap tap;
        SystemAudioTap::StartError error;
        const bool started = tap.start(clip, &error);
        const auto detected = SystemAudioTap::detectOutput();
        // Restored before the first check, because a failing check returns at once and the tests
        // after it would have no server.
        qputenv("PULSE_SERVER", server);

        QVERIFY(!started);
        QVERIFY(error.failure);
        QCOMPARE(error.failure->step, QStringLiteral("output device"));
        // The status is PulseAudio's own error code, passed on unchanged.
        QCOMPARE(error.failure->status, int32_t(PA_ERR_CONNECTIONREFUSED));
        // The output device is looked up before the clip is created, so a failure at that step
        // leaves no file behind.
        QVERIFY(!QFile::exists(clip));
        // When the server cannot be asked, detection falls back to headphones, just as it does for
        // a null sink.
        QCOMPARE(detected, SystemAudioTap::Output::headphones);
        tap.stop();
    }
};

QUILLORY_TEST_MAIN(TestSystemAudioTap)
#include "tst_systemaudiotap.moc"

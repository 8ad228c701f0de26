#include "MediaFixtures.h"
#include "PulseTest.h"
#include "TestMain.h"
#include "capture/Recorder.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/CafReader.h"
#include "platform/session/SystemEvents.h"
#include "platform/settings/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cmath>

namespace {

constexpr int sampleRate = 16000;

bool pactl(const QStringList &args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("pactl"), args);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

int64_t framesIn(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

// What the tests compare: the sound's energy in dB below a full-scale
// second, and how many samples sit at full scale.
struct Level {
    double energyDb = -INFINITY;
    int clipped = 0;
};

Level levelOf(const QList<int16_t> &samples) {
    double sum = 0;
    Level level;
    for (int16_t s : samples) {
        sum += double(s) * s;
        if (s >= 32767 || s <= -32767)
            ++level.clipped;
    }
    level.energyDb = 10 * std::log10(sum / (32768.0 * 32768.0 * sampleRate));
    return level;
}

// The source as the segment format has it: 16 kHz, the channels averaged.
std::optional<QList<int16_t>> decoded(const QString &path) {
    AudioFileReader reader;
    if (!reader.open(path))
        return std::nullopt;
    QList<int16_t> samples;
    int16_t block[4096];
    for (;;) {
        const qint64 n = reader.read(block, 4096);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return samples;
        samples.append(QList<int16_t>(block, block + n));
    }
}

QString serverName() {
    return qEnvironmentVariable("QUILLORY_SOUND_SERVER", QStringLiteral("pulseaudio"));
}

} // namespace

// What the microphone hears and what the computer plays come back in the
// segment and the call clip at the level they had at the source: the
// channels are averaged, never summed, so nothing clips that did not clip
// before. Played through stereo devices at the server's own rate, a sum
// would double the level.
class TestCaptureLevels : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

    void play(const QString &file, const QString &device) {
        auto *player = new QProcess(this);
        player->start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                 QStringLiteral("--device=") + device, file});
        QVERIFY(player->waitForStarted());
        m_players.append(player);
    }

private slots:
    void initTestCase() { QUILLORY_REQUIRE_PULSE(); }

    void init() { UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), true); }

    void cleanup() {
        for (QProcess *player : std::as_const(m_players)) {
            player->kill();
            player->waitForFinished();
            delete player;
        }
        m_players.clear();
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
        UserDefaults::shared().setValue(QStringLiteral("recordCallAudio"), false);
    }

    void levelsSurviveCapture_data() {
        QTest::addColumn<QString>("sound");
        QTest::newRow("tone") << QStringLiteral("tone");
        QTest::newRow("speech") << QStringLiteral("speech");
    }

    void levelsSurviveCapture() {
        QFETCH(QString, sound);
        QString error;
        // What is played into the microphone's feed (a mono sink) and into
        // the headphones (a stereo sink).
        const QString toMicrophone = m_dir.filePath(sound + QStringLiteral("-mono.wav"));
        const QString toOutput = m_dir.filePath(sound + QStringLiteral(".wav"));
        if (sound == QLatin1String("tone")) {
            // A 1 kHz tone at 0.7 of full scale, at 48 kHz; on both channels
            // of the stereo file: summed, it would clip on every crest.
            for (const auto &[file, channels] : {std::pair(toMicrophone, QStringLiteral("1")),
                                                 std::pair(toOutput, QStringLiteral("2"))})
                QVERIFY2(MediaFixtures::run(
                             QStringLiteral("sox"),
                             {QStringLiteral("-D"), QStringLiteral("-n"), QStringLiteral("-r"),
                              QStringLiteral("48000"), QStringLiteral("-c"), channels,
                              QStringLiteral("-b"), QStringLiteral("16"), file,
                              QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"),
                              QStringLiteral("1000"), QStringLiteral("vol"), QStringLiteral("0.7")},
                             &error),
                         qPrintable(error));
        } else {
            // espeak's speech is mono; the server puts it on both channels of
            // the headphones.
            QVERIFY2(MediaFixtures::speak(QStringLiteral("Good morning everyone. Thank you for "
                                                         "joining the call about the budget."),
                                          toOutput, &error),
                     qPrintable(error));
            QVERIFY(QFile::copy(toOutput, toMicrophone));
        }
        const QString source = toOutput;
        const auto reference = decoded(source);
        QVERIFY(reference);
        const Level expected = levelOf(*reference);
        QCOMPARE(expected.clipped, 0);

        // Meeting Mode with the call in headphones: the segment records the
        // microphone, the clip what the computer plays.
        QVERIFY(pactl({QStringLiteral("set-default-sink"), QStringLiteral("headphones")}));
        Recorder recorder(std::make_unique<SystemEvents>(), DesktopBuses::standard());
        QElapsedTimer sinceStart;
        sinceStart.start();
        QCoro::waitFor(recorder.start());
        QVERIFY(recorder.isRecording());
        QVERIFY(recorder.recordingCallAudio());
        const RecordingSession session = recorder.session();
        const QString folder = RecordingJournal::journalFolder();
        const QString segment = QDir(folder).filePath(session.segmentFiles.first());
        const QString clip = QDir(folder).filePath(session.callClips->first().file);
        while (framesIn(segment) <= 0 && sinceStart.elapsed() < 10000)
            QThread::usleep(500);
        const qint64 firstSampleMs = sinceStart.elapsed();
        qInfo("%s: start to first stored sample %lld ms", qPrintable(serverName()), firstSampleMs);

        play(toMicrophone, QStringLiteral("micfeed"));
        play(toOutput, QStringLiteral("headphones"));
        for (QProcess *player : std::as_const(m_players))
            QVERIFY(player->waitForFinished(30000));
        // Samples, not the clock: half a second more of each file.
        const int64_t segmentEnd = framesIn(segment) + sampleRate / 2;
        const int64_t clipEnd = framesIn(clip) + sampleRate / 2;
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(segment) >= segmentEnd && framesIn(clip) >= clipEnd,
                                 20000);
        recorder.pause();

        for (const QString &file : {segment, clip}) {
            const auto samples = CafReader::readSamples(file);
            QVERIFY(samples);
            const Level level = levelOf(*samples);
            qInfo("%s: %s %s %+.2f dB from the source, %d clipped samples",
                  qPrintable(serverName()), qPrintable(sound),
                  file == segment ? "segment" : "call clip", level.energyDb - expected.energyDb,
                  level.clipped);
            QVERIFY2(std::fabs(level.energyDb - expected.energyDb) <= 0.5,
                     qPrintable(QStringLiteral("%1 dB against %2 dB")
                                    .arg(level.energyDb)
                                    .arg(expected.energyDb)));
            QCOMPARE(level.clipped, 0);
        }
        recorder.discard();
    }
};

QUILLORY_TEST_MAIN(TestCaptureLevels)
#include "tst_capturelevels.moc"

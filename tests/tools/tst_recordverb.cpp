#include "CafReader.h"
#include "PulseTest.h"
#include "TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int sampleRate = 16000;

int64_t framesIn(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

} // namespace

class TestRecordVerb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_speech;
    QProcess m_player;

    void playIntoMicrophone() {
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"),
                                                  QStringLiteral("--device=micfeed"), m_speech});
        QVERIFY(m_player.waitForStarted());
    }

    // Starts the tool recording into dataDir and waits for its session id.
    void startRecording(QProcess &tool, const QString &dataDir, int seconds, QString *id) {
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), dataDir, QStringLiteral("record"),
                    QStringLiteral("--seconds"), QString::number(seconds)});
        QVERIFY(tool.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(tool.canReadLine(), 20000);
        const QString line = QString::fromUtf8(tool.readLine()).trimmed();
        const auto match =
            QRegularExpression(QStringLiteral("^session ([0-9A-F-]{36})$")).match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        *id = match.captured(1);
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_PULSE();
        m_speech = m_dir.filePath(QStringLiteral("speech.wav"));
        QCOMPARE(QProcess::execute(
                     QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), QStringLiteral("en-us+klatt"), QStringLiteral("-s"),
                      QStringLiteral("150"), QStringLiteral("-w"), m_speech,
                      QStringLiteral("This recording is cut short on purpose. Whatever was "
                                     "written before the end must still be there afterwards, "
                                     "ready to be recovered at the next launch.")}),
                 0);
    }

    void cleanup() {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
    }

    // A recording killed mid-segment is listed by the journal, and its
    // segment holds the audio up to within half a second of the kill.
    void killedRecordingIsRecoverable() {
        playIntoMicrophone();
        QTemporaryDir data;
        QProcess tool;
        QString id;
        startRecording(tool, data.path(), 60, &id);
        const QString segment =
            data.filePath(QStringLiteral("Quillory/In Progress/%1-part1.caf").arg(id));
        // The input's first block can come late; time from the first audio.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(segment) > 0, 20000);
        QElapsedTimer sinceAudio;
        sinceAudio.start();
        QTest::qWait(3000);
        tool.kill(); // SIGKILL: no clean-up of any kind
        const double recorded = sinceAudio.nsecsElapsed() / 1e9;
        QVERIFY(tool.waitForFinished());

        const auto info = CafReader::probe(segment);
        QVERIFY(info);
        QVERIFY2(info->durationSeconds() >= recorded - 0.5,
                 qPrintable(QStringLiteral("%1 s of audio for %2 s recorded")
                                .arg(info->durationSeconds())
                                .arg(recorded)));
        QVERIFY(CafReader::readSamples(segment));

        QProcess list;
        list.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), data.path(), QStringLiteral("journal"),
                    QStringLiteral("list")});
        QVERIFY(list.waitForFinished());
        QCOMPARE(list.exitCode(), 0);
        const QString listed = QString::fromUtf8(list.readAllStandardOutput());
        QVERIFY2(listed.contains(QStringLiteral("unfinished recordings (1):")), qPrintable(listed));
        QVERIFY2(listed.contains(id + QLatin1Char('\t')), qPrintable(listed));
        QVERIFY2(listed.contains(QStringLiteral("\tsegments=1\t")), qPrintable(listed));
    }

    // A run to its end ends the session and reports what it recorded.
    void recordingRunsToItsEnd() {
        playIntoMicrophone();
        QTemporaryDir data;
        QProcess tool;
        QString id;
        startRecording(tool, data.path(), 2, &id);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const auto duration = QRegularExpression(QStringLiteral("^duration ([0-9.]+)$"),
                                                 QRegularExpression::MultilineOption)
                                  .match(out);
        QVERIFY2(duration.hasMatch(), qPrintable(out));
        QVERIFY2(duration.captured(1).toDouble() >= 1.9, qPrintable(out));
    }

    void rejectsBadArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no seconds") << QStringList{"record"};
        QTest::newRow("zero") << QStringList{"record", "--seconds", "0"};
        QTest::newRow("not a number") << QStringList{"record", "--seconds", "ten"};
        QTest::newRow("unknown option") << QStringList{"record", "--seconds", "2", "--loud"};
    }
    void rejectsBadArguments() {
        QFETCH(QStringList, args);
        QTemporaryDir data;
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL), QStringList{"--data-dir", data.path()} + args);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(!QDir(data.filePath(QStringLiteral("Quillory/In Progress"))).exists());
    }
};

QUILLORY_TEST_MAIN(TestRecordVerb)
#include "tst_recordverb.moc"

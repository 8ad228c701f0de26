/*
 * Records from a PulseAudio input with the real tool and checks what each way of ending leaves on
 * disk: running to the end, SIGKILL and SIGTERM. Speech is synthesized once, then `paplay` feeds
 * it to the microphone while the tool runs as a separate process on a temporary data folder.
 * `startRecording` returns the session id, which names the segment file that two tests poll to
 * learn when audio arrives. The other tests cover Meeting Mode, recording into an existing
 * document and refused arguments.
 */
#include "MediaFixtures.h"
#include "PulseTest.h"
#include "TestMain.h"
#include "platform/audio/CafReader.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int sampleRate = 16000;

// Gives -1 when the file can't be probed, for instance before it exists, so callers can poll with
// `> 0` and treat a missing file and an empty one alike.
int64_t framesIn(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

} // namespace

class TestRecordVerb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_speech;
    // A member, not a local of `playIntoMicrophone`, because playback has to go on after that
    // function returns. `cleanup` stops it.
    QProcess m_player;

    void playIntoMicrophone() {
        // The speech is played to the `micfeed` device. Tests that need sound call this before
        // they start the tool, so that playback is already under way when recording begins.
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
        // The session line shows that the tool has set up its recording, so callers don't have to
        // guess a start-up delay.
        QTRY_VERIFY_WITH_TIMEOUT(tool.canReadLine(), 20000);
        // This takes the session line out of the buffer. What a caller reads later with
        // `readAllStandardOutput` starts after it.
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
        QString error;
        QVERIFY2(MediaFixtures::speak(
                     QStringLiteral("This recording is cut short on purpose. Whatever was "
                                    "written before the end must still be there afterwards, "
                                    "ready to be recovered at the next launch."),
                     m_speech, &error),
                 qPrintable(error));
    }

    void cleanup() {
        // `QProcess` won't start a second program while one is running, so a player still busy
        // here would keep the next test from playing its speech.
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
        // The file is named after the session and numbered by segment. These runs are short enough
        // to look at the first part alone.
        const QString segment =
            data.filePath(QStringLiteral("Quillory/In Progress/%1-part1.caf").arg(id));
        // The input's first block can come late; time from the first audio.
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(segment) > 0, 20000);
        // The clock starts once frames are seen in the file, so the audio should be at least as
        // long as the time measured, apart from what was not yet written.
        QElapsedTimer sinceAudio;
        sinceAudio.start();
        QTest::qWait(3000);
        tool.kill(); // SIGKILL: no clean-up of any kind
        // Read straight after the kill, so the wait for the process to go away isn't counted as
        // recorded time.
        const double recorded = sinceAudio.nsecsElapsed() / 1e9;
        QVERIFY(tool.waitForFinished());

        const auto info = CafReader::probe(segment);
        QVERIFY(info);
        // After about 3 s of recording, at least about 2.5 s must be in the file.
        QVERIFY2(info->durationSeconds() >= recorded - 0.5,
                 qPrintable(QStringLiteral("%1 s of audio for %2 s recorded")
                                .arg(info->durationSeconds())
                                .arg(recorded)));
        // A plausible header isn't enough: the samples of the cut-off file must be readable too.
        QVERIFY(CafReader::readSamples(segment));

        // A new process has none of the killed one's memory, so what it lists comes from the files
        // on disk, as it would at the next launch.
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
        // Long enough that the input's late first block still leaves audio
        // to join.
        startRecording(tool, data.path(), 4, &id);
        // The limit leaves ample time beyond the 4 s of recording for joining the audio and filing
        // it.
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        // The multiline option lets `^` and `$` match at each line of the output. Without it the
        // pattern would have to match the whole text.
        const auto duration = QRegularExpression(QStringLiteral("^duration ([0-9.]+)$"),
                                                 QRegularExpression::MultilineOption)
                                  .match(out);
        QVERIFY2(duration.hasMatch(), qPrintable(out));
        // A tenth of a second may be missing from the 4 s asked for.
        QVERIFY2(duration.captured(1).toDouble() >= 3.9, qPrintable(out));
        // The session's audio is joined into one M4A in the audio folder.
        const auto file =
            QRegularExpression(QStringLiteral("^file (.+)$"), QRegularExpression::MultilineOption)
                .match(out);
        QVERIFY2(file.hasMatch(), qPrintable(out));
        QVERIFY(file.captured(1).startsWith(data.filePath(QStringLiteral("Quillory/Audio/"))));
        QVERIFY(file.captured(1).endsWith(QStringLiteral(".m4a")));
        QVERIFY(QFileInfo(file.captured(1)).size() > 0);
        // ... and filed into a new document that waits to be built.
        QVERIFY2(out.contains(QStringLiteral("\tUntitled Quillory\nqueued\n")), qPrintable(out));
    }

    // SIGTERM while recording takes the program's quit road: what was
    // recorded is filed into a stored, queued document, and the journal
    // keeps nothing of the session.
    void terminationFilesTheRecording() {
        playIntoMicrophone();
        QTemporaryDir data;
        QProcess tool;
        QString id;
        // The 60 s asked for are longer than the waits below can take, so the signal arrives while
        // the tool is still recording and not after it has ended by itself.
        startRecording(tool, data.path(), 60, &id);
        const QString segment =
            data.filePath(QStringLiteral("Quillory/In Progress/%1-part1.caf").arg(id));
        QTRY_VERIFY_WITH_TIMEOUT(framesIn(segment) > 0, 20000);
        QTest::qWait(3000);
        tool.terminate(); // SIGTERM
        QVERIFY(tool.waitForFinished(30000));
        // The exit code has a meaning only after a normal exit, so how the process ended is
        // checked first.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        // The captured id leads to the stored file below: the document that was reported must
        // exist under Maps with the same id.
        const auto document = QRegularExpression(QStringLiteral("^document ([0-9A-F-]{36})\t"),
                                                 QRegularExpression::MultilineOption)
                                  .match(out);
        QVERIFY2(document.hasMatch(), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("\nqueued\n")), qPrintable(out));
        const auto duration = QRegularExpression(QStringLiteral("^duration ([0-9.]+)$"),
                                                 QRegularExpression::MultilineOption)
                                  .match(out);
        QVERIFY2(duration.hasMatch() && duration.captured(1).toDouble() >= 2.9, qPrintable(out));
        QVERIFY(QFile::exists(
            data.filePath(QStringLiteral("Quillory/Maps/%1.json").arg(document.captured(1)))));
        // Hidden files count as well, so a leftover temporary file would also fail the test.
        QCOMPARE(QDir(data.filePath(QStringLiteral("Quillory/In Progress")))
                     .entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Meeting Mode is the run's own argument: the user's setting is neither
    // read nor written, not even by a run that is killed.
    void meetingModeIsAnArgument() {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(QDir().mkpath(config));
        // Takes a picture of the settings folder: one "path=content" entry per file, hidden ones
        // and subfolders included. A file that is added, removed or changed makes two pictures
        // differ.
        const auto settings = [&] {
            QStringList files;
            QDirIterator it(config, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                files << path + QLatin1Char('=') + QString::fromUtf8(file.readAll());
            }
            return files;
        };
        const QStringList before = settings();
        // `QProcess::execute` returns a negative value when the program can't be started, so
        // comparing with 0 covers a missing `pactl` as well as a failed call.
        QVERIFY(QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"),
                                                            QStringLiteral("headphones")}) == 0);
        QTemporaryDir data;
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), data.path(), QStringLiteral("record"),
                    QStringLiteral("--seconds"), QStringLiteral("60"),
                    QStringLiteral("--meeting")});
        QVERIFY(tool.waitForStarted());
        // The clip's name is matched by pattern because this test never reads the session id from
        // the output.
        const QString journal = data.filePath(QStringLiteral("Quillory/In Progress"));
        // The call is recorded: a clip appears beside the segment.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(journal).entryList({QStringLiteral("*-call1.caf")}).isEmpty(), 20000);
        tool.kill();
        QVERIFY(tool.waitForFinished());
        QProcess::execute(QStringLiteral("pactl"),
                          {QStringLiteral("set-default-sink"), QStringLiteral("speaker")});
        // Compared after the killed process has ended, so no write of its own can still follow.
        QCOMPARE(settings(), before);
    }

    // --into files the recording into an existing document.
    void recordingIntoADocument() {
        QTemporaryDir data;
        QProcess add;
        add.start(QStringLiteral(QUILLORY_TOOL),
                  {QStringLiteral("--data-dir"), data.path(), QStringLiteral("add-text"),
                   QStringLiteral("A note typed before the recording.")});
        QVERIFY(add.waitForFinished());
        QCOMPARE(add.exitCode(), 0);
        // The id is picked out of the output by its form, whatever text stands around it.
        const auto added = QRegularExpression(QStringLiteral("([0-9A-F-]{36})"))
                               .match(QString::fromUtf8(add.readAllStandardOutput()));
        QVERIFY(added.hasMatch());

        playIntoMicrophone();
        QProcess tool;
        // Started directly because `startRecording` has no place for `--into`. The session line
        // therefore stays in the output, and the document line can be expected after a line break.
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   {QStringLiteral("--data-dir"), data.path(), QStringLiteral("record"),
                    QStringLiteral("--seconds"), QStringLiteral("4"), QStringLiteral("--into"),
                    added.captured(1)});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("\ndocument ") + added.captured(1)), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("\nqueued\n")), qPrintable(out));
        QFile json(data.filePath(QStringLiteral("Quillory/Maps/%1.json").arg(added.captured(1))));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(json.readAll().count("\"audioFileName\""), 2); // the note's and the recording's
    }

    void rejectsBadArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no seconds") << QStringList{QStringLiteral("record")};
        QTest::newRow("zero") << QStringList{QStringLiteral("record"), QStringLiteral("--seconds"),
                                             QStringLiteral("0")};
        QTest::newRow("not a number") << QStringList{
            QStringLiteral("record"), QStringLiteral("--seconds"), QStringLiteral("ten")};
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("record"), QStringLiteral("--seconds"),
                           QStringLiteral("2"), QStringLiteral("--loud")};
        QTest::newRow("into no id")
            << QStringList{QStringLiteral("record"), QStringLiteral("--seconds"),
                           QStringLiteral("2"), QStringLiteral("--into"), QStringLiteral("x")};
    }
    void rejectsBadArguments() {
        QFETCH(QStringList, args);
        QTemporaryDir data;
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_TOOL),
                   QStringList{QStringLiteral("--data-dir"), data.path()} + args);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 2);
        // The refusal comes before anything is set up: not even the folder for recordings in
        // progress has been made.
        QVERIFY(!QDir(data.filePath(QStringLiteral("Quillory/In Progress"))).exists());
    }
};

QUILLORY_TEST_MAIN(TestRecordVerb)
#include "tst_recordverb.moc"

/*
 * Exercises the audio readers on real media files that ffmpeg writes into one temporary folder.
 * Most tests get a path from made(), pull the file through AudioFileReader with decodeAll(), and
 * then hold AudioDuration::probe() against the same path, so decoding and probing must agree on
 * lengths and on error texts. The last two tests drive AudioDecoder instead, which reports through
 * signals, so they wait on signal spies with the event loop running. Files are cached by name in
 * the folder for as long as the test object lives.
 */
#include "MediaFixtures.h"
#include "TestMain.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioDuration.h"
#include "platform/audio/AudioFileReader.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// The outcome of reading one file. When ok is false, error says why, and samples may still hold
// the blocks read before the failure.
struct Decoded {
    std::vector<int16_t> samples;
    AudioError error;
    bool ok = false;
};

// Opens the file and reads it to its end in this thread. A failed open and a failed read both end
// here with ok left false and the reader's own error copied out, so callers can check either kind
// the same way.
Decoded decodeAll(const QString &path) {
    Decoded result;
    AudioFileReader reader;
    if (!reader.open(path)) {
        result.error = reader.error();
        return result;
    }
    int16_t block[1000];
    for (;;) {
        // A negative count is a failure, zero is the end, and a positive count may be below 1000,
        // so exactly n samples are appended and the stale rest of the block is left out.
        const qint64 n = reader.read(block, 1000);
        if (n < 0) {
            result.error = reader.error();
            return result;
        }
        if (n == 0)
            break;
        result.samples.insert(result.samples.end(), block, block + n);
    }
    result.ok = true;
    return result;
}

// Root mean square over the half-open range from..to. The range must not be empty, as its length
// is the divisor, and to must not pass the end of s. Summing in double leaves room for squares
// that reach about a thousand million each.
double rms(const std::vector<int16_t> &s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

class TestAudioDecoder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Makes the file once and hands back its path afterwards. The cache looks at the name alone,
    // so two tests that want different contents need different names. The path goes last because
    // ffmpeg takes its output there.
    QString made(const QString &name, const QStringList &ffmpegArgs) {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!QFile::exists(path) && !MediaFixtures::ffmpeg(ffmpegArgs + QStringList{path}, &error))
            qFatal("%s", qPrintable(error));
        return path;
    }

private slots:
    // Every importable kind comes out as 16 kHz mono samples of the right
    // length, and the stated duration matches what was made.
    void decodesFilesAndMoviesToSpeechFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("seconds");
        // Two channels at 44100 Hz, so this row needs both mixing down to mono and resampling to
        // 16 kHz. At 1.5 seconds it should give about 24000 samples.
        const QStringList sine44Stereo{
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1.5"),
            QStringLiteral("-ac"),
            QStringLiteral("2")};
        QTest::newRow("wav 44.1 kHz stereo") << "a.wav" << sine44Stereo << 1.5;
        QTest::newRow("flac 48 kHz")
            << "b.flac"
            << QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=300:sample_rate=48000:duration=2")}
            << 2.0;
        QTest::newRow("mp3") << QStringLiteral("c.mp3")
                             << QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"),
                                            QStringLiteral("-i"),
                                            QStringLiteral(
                                                "sine=frequency=500:sample_rate=22050:duration=1")}
                             << 1.0;
        QTest::newRow("m4a aac")
            << QStringLiteral("d.m4a")
            << QStringList{QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=700:sample_rate=16000:duration=1.25"),
                           QStringLiteral("-c:a"),
                           QStringLiteral("aac")}
            << 1.25;
        // Two generated inputs, a picture and a tone, go into one movie. The reader has to pick
        // the audio stream out from beside the video.
        QTest::newRow("mp4 movie with aac")
            << QStringLiteral("e.mp4")
            << QStringList{QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("color=c=red:s=64x48:r=5:d=2"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=600:sample_rate=44100:duration=2"),
                           QStringLiteral("-shortest"),
                           QStringLiteral("-c:v"),
                           QStringLiteral("mpeg4"),
                           QStringLiteral("-c:a"),
                           QStringLiteral("aac")}
            << 2.0;
        // The shortest row: 0.5 seconds is 8000 samples already at 16 kHz, so the loudness window
        // in the test runs from sample 3200 to 4800.
        QTest::newRow("caf pcm 16 kHz")
            << QStringLiteral("f.caf")
            << QStringList{QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=400:sample_rate=16000:duration=0.5"),
                           QStringLiteral("-c:a"),
                           QStringLiteral("pcm_s16le")}
            << 0.5;
    }
    void decodesFilesAndMoviesToSpeechFormat() {
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QFETCH(double, seconds);
        const QString path = made(name, args);
        const Decoded d = decodeAll(path);
        QVERIFY2(d.ok, qPrintable(d.error.description));
        // Codec priming and padding move lossy formats by a few milliseconds.
        QVERIFY2(std::abs(double(d.samples.size()) - seconds * 16000) < 0.08 * 16000,
                 qPrintable(QString::number(d.samples.size())));
        // The tone is there, not silence or noise from a wrong sample format.
        const size_t mid = d.samples.size() / 2;
        // Takes a tenth of a second around the middle, away from any padding at the ends. The
        // length check above must come first: it guarantees at least 6720 samples for the shortest
        // row, so mid - 800 cannot wrap below zero.
        QVERIFY(rms(d.samples, mid - 800, mid + 800) > 1000);

        AudioError error;
        const auto duration = AudioDuration::probe(path, &error);
        QVERIFY2(duration.has_value(), qPrintable(error.description));
        QVERIFY2(std::abs(*duration - seconds) < 0.08, qPrintable(QString::number(*duration)));
    }

    // The rows are paths rather than ffmpeg arguments, since the files are prepared here, before
    // the test body runs for each row. The expected texts quote the bare file name and not the
    // folder.
    void reportsClearErrors_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");

        const QString text = m_dir.filePath(QStringLiteral("notes.mp3"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("These are meeting notes, not a song.\n").repeated(40));
        // Closing flushes the text to disk, so the reader finds the full contents.
        f.close();
        QTest::newRow("text renamed .mp3")
            << text << int(AudioError::Kind::NotAudio)
            << QString(QStringLiteral("\u201Cnotes.mp3\u201D isn\u2019t an audio or movie file."));

        const QString silentMovie =
            made(QStringLiteral("silent.mp4"),
                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=red:s=64x48:r=5:d=1"), QStringLiteral("-c:v"),
                  QStringLiteral("mpeg4")});
        QTest::newRow("movie without sound")
            << silentMovie << int(AudioError::Kind::NoAudioStream)
            << QString(QStringLiteral("\u201Csilent.mp4\u201D has no audio track."));

        QTest::newRow("missing")
            << m_dir.filePath(QStringLiteral("gone.wav")) << int(AudioError::Kind::CannotRead)
            << QString(QStringLiteral(
                   "\u201Cgone.wav\u201D couldn\u2019t be read: No such file or directory."));

        // A file of zero bytes can be opened, so it must come out as NotAudio and not as
        // CannotRead.
        const QString empty = m_dir.filePath(QStringLiteral("empty.m4a"));
        QFile e(empty);
        QVERIFY(e.open(QIODevice::WriteOnly));
        e.close();
        QTest::newRow("empty file")
            << empty << int(AudioError::Kind::NotAudio)
            << QString(QStringLiteral("\u201Cempty.m4a\u201D isn\u2019t an audio or movie file."));
    }
    void reportsClearErrors() {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, description);
        const Decoded d = decodeAll(path);
        QVERIFY(!d.ok);
        QCOMPARE(int(d.error.kind), kind);
        QCOMPARE(d.error.description, description);
        // The step is checked for being filled in, not for its wording, which may differ with
        // where the reader gave up.
        QVERIFY(!d.error.step.isEmpty());

        AudioError probed;
        // Probing must fail with the same words as decoding, so a user sees one message whichever
        // is tried first.
        QVERIFY(!AudioDuration::probe(path, &probed).has_value());
        QCOMPARE(probed.description, description);
    }

    // A WAV file with a header and no samples is empty audio, not an error.
    void headerOnlyFileHasNoSamples() {
        const QString path = made(QStringLiteral("none.wav"),
                                  {QStringLiteral("-f"), QStringLiteral("lavfi"),
                                   QStringLiteral("-i"), QStringLiteral("anullsrc=r=16000:cl=mono"),
                                   QStringLiteral("-t"), QStringLiteral("0")});
        const Decoded d = decodeAll(path);
        QVERIFY2(d.ok, qPrintable(d.error.description));
        QCOMPARE(d.samples.size(), size_t(0));
        // A failed probe turns into -1 here, which cannot be mistaken for the expected length of
        // zero.
        QCOMPARE(AudioDuration::probe(path).value_or(-1), 0.0);
    }

    // Blocks arrive on the owner's thread in order, contiguous, and add up
    // to the whole file.
    void streamsBlocksInOrderOnTheOwnerThread() {
        const QString path =
            made(QStringLiteral("stream.wav"),
                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:sample_rate=16000:duration=3")});
        AudioDecoder decoder;
        QSignalSpy opened(&decoder, &AudioDecoder::opened);
        QSignalSpy finished(&decoder, &AudioDecoder::finished);
        // The running sum of block sizes. Each block must start exactly there, so a gap, a repeat
        // or a swap shows up as a mismatch.
        qint64 expectedFirst = 0;
        bool inOrder = true;
        bool onOwnerThread = true;
        connect(&decoder, &AudioDecoder::block, this,
                [&](const QVector<qint16> &samples, qint64 first) {
                    // The flag stays false once a block has failed, so one later good block cannot
                    // hide it. The size may be below the 1000 asked for, but never above.
                    inOrder = inOrder && first == expectedFirst && samples.size() <= 1000;
                    onOwnerThread = onOwnerThread && QThread::currentThread() == thread();
                    expectedFirst += samples.size();
                });
        decoder.start(path, 1000);
        QVERIFY(finished.wait(20000));
        QCOMPARE(opened.size(), 1);
        // Uncompressed audio has no codec padding, so the length is exact: 48000 samples at 16000
        // a second are 3.0 seconds.
        QCOMPARE(opened[0][0].toDouble(), 3.0);
        QVERIFY(inOrder);
        QVERIFY(onOwnerThread);
        QCOMPARE(finished[0][0].toLongLong(), 48000);
        QCOMPARE(expectedFirst, 48000);
    }

    // Covers the two ways a decode ends without finished(): a failure, which arrives as a signal
    // even when the file is missing, and a cancel, which ends the stream quietly.
    void failsThroughTheSignalAndStopsOnCancel() {
        AudioDecoder failing;
        QSignalSpy failed(&failing, &AudioDecoder::failed);
        failing.start(m_dir.filePath(QStringLiteral("nothing-here.flac")));
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed[0][0].value<AudioError>().kind, AudioError::Kind::CannotRead);

        const QString path =
            made(QStringLiteral("long.wav"),
                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:sample_rate=16000:duration=20")});
        AudioDecoder decoder;
        QSignalSpy blocks(&decoder, &AudioDecoder::block);
        QSignalSpy finished(&decoder, &AudioDecoder::finished);
        // Twenty seconds in blocks of 160 samples make 2000 blocks, so the cancel after the first
        // ones lands well before the end.
        decoder.start(path, 160);
        QVERIFY(blocks.wait(20000));
        decoder.cancel();
        // Counted right after cancel(). The wait then runs the event loop for 200 ms, which would
        // deliver any block still queued, so an unchanged count means that none was.
        const qsizetype seen = blocks.size();
        QTest::qWait(200);
        QCOMPARE(blocks.size(), seen);
        QCOMPARE(finished.size(), 0);
    }
};

QUILLORY_TEST_MAIN(TestAudioDecoder)
#include "tst_audiodecoder.moc"

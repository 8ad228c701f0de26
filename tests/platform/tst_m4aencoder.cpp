/*
 * Encodes a synthetic tone burst to AAC in an M4A file and checks the result from outside, with
 * the ffmpeg and ffprobe command-line tools, so both must be on the PATH. The samples go through
 * the encoder in uneven blocks, then the finished file is probed for its stream and brand and
 * decoded for its length, silence and tone position. The encoder has to be opened, written to and
 * finished in that order before either tool reads the file. A second test covers a failed open and
 * reuse of the same encoder.
 */
#include "TestMain.h"
#include "platform/audio/M4aEncoder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <vector>

using Samples = std::vector<qint16>;

namespace {

// Silence, a 1 kHz tone from `toneAt` for `toneLength` samples, silence.
Samples toneBurst(qsizetype total, qsizetype toneAt, qsizetype toneLength) {
    Samples s(total, 0);
    // There is no bounds check: toneAt + toneLength must not exceed total.
    for (qsizetype i = 0; i < toneLength; ++i)
        s[toneAt + i] = qint16(12000 * std::sin(2 * M_PI * 1000 * i / 16000.0));
    return s;
}

// The file decoded back by the ffmpeg command-line tool, as 16 kHz mono.
Samples decode(const QString &path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                  QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"),
                  QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("16000"),
                  QStringLiteral("-")});
    // A tool that fails, is absent or takes over a minute gives no samples, which the caller's
    // length check turns into a failure.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    // Two bytes make one sample, and the copy takes them in the machine's own byte order, so it
    // matches s16le on little-endian machines.
    Samples s(raw.size() / 2);
    memcpy(s.data(), raw.constData(), s.size() * 2);
    return s;
}

QJsonObject probe(const QString &path) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"),
                   QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"),
                   path});
    // The result is not checked here: without valid JSON the object is empty, and the comparisons
    // on its fields fail instead.
    ffprobe.waitForFinished(60000);
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// The first sample from which a 10 ms window holds tone energy.
qsizetype onset(const Samples &s) {
    // The window moves 1 ms at a time, so the onset is reported when the tone enters the window's
    // end. For a tone at 16000, the window at 15840 ends just before it, and the one at 15856
    // holds 16 tone samples with a mean square near 7.2 million, so 15856 is returned.
    for (size_t i = 0; i + 160 < s.size(); i += 16) {
        double energy = 0;
        for (size_t k = 0; k < 160; ++k)
            energy += double(s[i + k]) * s[i + k];
        if (energy / 160 > 1e6)
            return qsizetype(i);
    }
    return -1;
}

} // namespace

class TestM4aEncoder : public QObject {
    Q_OBJECT
private slots:
    void encodesBlocksOfAnySizeIntoAnAlignedM4a() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.m4a"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x')); // an existing file is replaced
        old.close();

        // The length is no multiple of the 1024 samples in an AAC frame: 39 frames take 39936 and
        // leave 101 for a partial last one.
        const Samples input = toneBurst(40000 + 37, 16000, 8000);
        M4aEncoder encoder;
        QVERIFY2(encoder.open(path), qPrintable(encoder.errorString()));
        const qsizetype blocks[] = {1, 1023, 1024, 5000, 3, 16384};
        qsizetype at = 0;
        for (int i = 0; at < qsizetype(input.size()); ++i) {
            // The sizes repeat in turn and the last block is cut to what is left: one round takes
            // 23435 samples, and the twelfth write gets 9551 instead of 16384.
            const qsizetype n = std::min(blocks[i % 6], qsizetype(input.size()) - at);
            QVERIFY2(encoder.write(input.data() + at, n), qPrintable(encoder.errorString()));
            at += n;
        }
        QVERIFY2(encoder.finish(), qPrintable(encoder.errorString()));
        QCOMPARE(encoder.samplesWritten(), qint64(input.size()));

        const QJsonObject info = probe(path);
        const QJsonObject stream = info[QStringLiteral("streams")].toArray().first().toObject();
        QCOMPARE(stream[QStringLiteral("codec_name")].toString(), QString(QStringLiteral("aac")));
        QCOMPARE(stream[QStringLiteral("sample_rate")].toString(),
                 QString(QStringLiteral("16000")));
        QCOMPARE(stream[QStringLiteral("channels")].toInt(), 1);
        QCOMPARE(
            info[QStringLiteral("format")][QStringLiteral("tags")][QStringLiteral("major_brand")]
                .toString(),
            QString(QStringLiteral("M4A ")));

        // The encoder's priming is trimmed on decoding, so the tone stays
        // where it was put; the last AAC frame may be decoded whole, adding
        // less than one frame of silence at the end.
        const Samples output = decode(path);
        // This must come before the tail check, which starts 24160 samples in and would run past
        // the end of a short or empty result.
        QVERIFY2(output.size() >= input.size() && output.size() < input.size() + 1024,
                 qPrintable(QString::number(output.size())));
        // The 160 samples skipped give the codec 10 ms to settle after the tone ends at 24000.
        QVERIFY(std::all_of(output.begin() + 16000 + 8000 + 160, output.end(),
                            [](qint16 s) { return std::abs(s) < 400; }));
        // Both onsets are found the same way, so the window's early reading cancels out. A missing
        // tone gives -1, far outside the 160 allowed.
        QVERIFY2(std::abs(onset(output) - onset(input)) <= 160,
                 qPrintable(QStringLiteral("%1 vs %2").arg(onset(output)).arg(onset(input))));
    }

    void failuresAreReported() {
        QTemporaryDir dir;
        M4aEncoder encoder;
        QVERIFY(!encoder.open(dir.filePath(QStringLiteral("missing/folder/out.m4a"))));
        QVERIFY(!encoder.errorString().isEmpty());
        const qint16 sample = 0;
        // After a failed open, writing and finishing must fail too, yet the same object can be
        // opened again below.
        QVERIFY(!encoder.write(&sample, 1));
        QVERIFY(!encoder.finish());

        // A name with a colon is a file name, not a protocol.
        QVERIFY(encoder.open(dir.filePath(QStringLiteral("pipe:1.m4a"))));
        // One sample, far less than a frame, is enough for a file that finishes.
        QVERIFY(encoder.write(&sample, 1));
        QVERIFY(encoder.finish());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("pipe:1.m4a"))));
    }
};

QUILLORY_TEST_MAIN(TestM4aEncoder)
#include "tst_m4aencoder.moc"

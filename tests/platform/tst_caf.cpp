/*
 * Checks that CafWriter and CafReader agree on one file layout and that the reader copes with
 * damaged files. Each test writes a small file of known samples, then reads it back as it is, cut
 * short, or with a few bytes overwritten. The byte offsets used here follow the writer's fixed
 * layout, in which the samples begin at byte 68, so a change to the header must be carried into
 * these tests.
 */
#include "TestMain.h"
#include "platform/audio/CafReader.h"
#include "platform/audio/CafWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Samples that climb by 37 from the lowest value and wrap at the top: -32768, -32731 and so on, up
// to 32759 at index 1771 and then -32740. Neighbours differ, so a shifted or lost sample shows.
QList<int16_t> ramp(int count) {
    QList<int16_t> samples;
    for (int i = 0; i < count; ++i)
        samples.append(int16_t((i * 37) % 65536 - 32768));
    return samples;
}

// An unreadable file gives an empty array, which then fails the caller's size or content check.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncating matters where a shorter version is written over the same path, as no old tail may
// remain.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestCaf : public QObject {
    Q_OBJECT
private slots:
    void roundTripAndPatchedSize() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seg.caf"));
        const QList<int16_t> samples = ramp(16000 + 123);
        CafWriter writer;
        QString error;
        QVERIFY2(writer.open(path, &error), qPrintable(error));
        // Written in uneven pieces, as an audio callback delivers them.
        QVERIFY(writer.write(samples.constData(), 5000));
        // The second piece is the remaining 11123 samples.
        QVERIFY(writer.write(samples.constData() + 5000, samples.size() - 5000));
        QCOMPARE(writer.framesWritten(), samples.size());
        QVERIFY(writer.close(&error));

        const QByteArray bytes = contents(path);
        // The header takes 68 bytes and each sample two, so 16123 samples give 32314 bytes.
        QCOMPARE(bytes.size(), 68 + 2 * samples.size());
        QCOMPARE(bytes.left(4), QByteArray("caff"));
        // The data chunk's size sits at byte 56, big-endian as CAF requires. It counts the four
        // bytes of the edit count as well as the samples, here 32250, and is filled in by close().
        QCOMPARE(qFromBigEndian<int64_t>(bytes.constData() + 56), 4 + 2 * samples.size());
        // Little-endian on disk whatever the host.
        QCOMPARE(uchar(bytes.at(68)), uchar(samples[0] & 0xff));

        const auto info = CafReader::probe(path, &error);
        QVERIFY2(info, qPrintable(error));
        QCOMPARE(info->sampleRate, 16000.0);
        QCOMPARE(info->channels, 1);
        QCOMPARE(info->frameCount, samples.size());
        QCOMPARE(*CafReader::duration(path), (16000 + 123) / 16000.0);
        QCOMPARE(*CafReader::readSamples(path), samples);
    }

    void fileOfAWriterThatNeverClosedReadsToTheLastSample() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seg.caf"));
        const QList<int16_t> samples = ramp(800);
        CafWriter writer;
        QVERIFY(writer.open(path));
        QVERIFY(writer.write(samples.constData(), samples.size()));
        // What a crash leaves: everything written so far, the size unknown.
        const QByteArray crashed = contents(path);
        // Minus one stands for a size not yet known. The reader then takes the samples up to the
        // end of the file.
        QCOMPARE(qFromBigEndian<int64_t>(crashed.constData() + 56), int64_t(-1));
        const QString copy = dir.filePath(QStringLiteral("crashed.caf"));
        writeBytes(copy, crashed);
        QCOMPARE(*CafReader::readSamples(copy), samples);
        QCOMPARE(*CafReader::duration(copy), 800 / 16000.0);
        writer.close();
    }

    // Each sample is two bytes, and a half sample is dropped. Cutting 1001 of the 2000 bytes of
    // audio leaves 999, which is 499 whole samples and one byte over.
    void truncatedFileReadsWholeFramesPresent_data() {
        QTest::addColumn<int>("cut"); // bytes cut off the end
        QTest::addColumn<int>("frames");
        QTest::newRow("intact") << 0 << 1000;
        QTest::newRow("half a sample") << 1 << 999;
        QTest::newRow("one sample") << 2 << 999;
        QTest::newRow("many") << 1001 << 499;
        QTest::newRow("all audio") << 2000 << 0;
        QTest::newRow("edit count too") << 2004 << 0;
    }
    void truncatedFileReadsWholeFramesPresent() {
        QFETCH(int, cut);
        QFETCH(int, frames);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seg.caf"));
        const QList<int16_t> samples = ramp(1000);
        CafWriter writer;
        QVERIFY(writer.open(path));
        QVERIFY(writer.write(samples.constData(), samples.size()));
        QVERIFY(writer.close());
        const QByteArray bytes = contents(path);
        // The header still states the full size, so the reader must go by the bytes that are
        // really there.
        writeBytes(path, bytes.left(bytes.size() - cut));
        const auto read = CafReader::readSamples(path);
        QVERIFY(read);
        QCOMPARE(*read, samples.first(frames));
    }

    // Offsets into the closed file: the file's type at 0, the first chunk's type at 8 and size at
    // 12, then within the description the format at 28, its flags at 32 and the bits per sample at
    // 48.
    void rejectsOtherFormats_data() {
        QTest::addColumn<int>("offset"); // where to overwrite the closed file
        QTest::addColumn<QByteArray>("patch");
        QTest::newRow("not caf") << 0 << QByteArray("RIFF");
        QTest::newRow("float") << 32 << QByteArray::fromHex("00000003");
        QTest::newRow("big-endian") << 32 << QByteArray::fromHex("00000000");
        QTest::newRow("8-bit") << 48 << QByteArray::fromHex("00000008");
        QTest::newRow("compressed") << 28 << QByteArray("aac ");
        QTest::newRow("data first") << 8 << QByteArray("data");
        QTest::newRow("header only") << -1 << QByteArray();
        // The description's size at the top of the range: the walk must not
        // overflow past it (a sanitizer build traps on that).
        QTest::newRow("chunk size beyond the file")
            << 12 << QByteArray::fromHex("7fffffffffffffff");
    }
    void rejectsOtherFormats() {
        QFETCH(int, offset);
        QFETCH(QByteArray, patch);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seg.caf"));
        CafWriter writer;
        QVERIFY(writer.open(path));
        const QList<int16_t> samples = ramp(10);
        writer.write(samples.constData(), samples.size());
        QVERIFY(writer.close());
        QByteArray bytes = contents(path);
        // The patch replaces as many bytes as it holds, so everything after it stays in place and
        // only the one field differs from a valid file. A negative offset keeps just the
        // eight-byte file header.
        if (offset < 0)
            bytes = bytes.left(8);
        else
            bytes.replace(offset, patch.size(), patch);
        writeBytes(path, bytes);
        QString error;
        QVERIFY(!CafReader::probe(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!CafReader::duration(path));
    }

    void openFailsInAMissingFolder() {
        QTemporaryDir dir;
        CafWriter writer;
        QString error;
        // After a failed open the writer must count as closed and refuse samples.
        QVERIFY(!writer.open(dir.filePath(QStringLiteral("missing/seg.caf")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!writer.isOpen());
        const int16_t sample = 1;
        QVERIFY(!writer.write(&sample, 1));
        QVERIFY(!CafReader::probe(dir.filePath(QStringLiteral("missing/seg.caf"))));
    }
};

QUILLORY_TEST_MAIN(TestCaf)
#include "tst_caf.moc"

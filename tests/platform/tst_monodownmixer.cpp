/*
 * Feeds synthetic interleaved audio to the downmixer and checks the 16-bit mono that comes out.
 * One test keeps the rate at 16 kHz so that only sample format and channel averaging matter;
 * another brings 48 kHz stereo down in uneven blocks. Both open the mixer, convert into one
 * growing output vector and flush last, since the converter may still hold samples until then. A
 * third checks that a refused open leaves the mixer closed and converting nothing.
 */
#include "TestMain.h"
#include "platform/audio/MonoDownmixer.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <vector>

// Makes the enum a metatype, so it can be a column of test data that QFETCH reads back by type.
Q_DECLARE_METATYPE(MonoDownmixer::SampleFormat)

namespace {

using Format = MonoDownmixer::SampleFormat;

// One frame of values in -1..1 as bytes of the given interleaved format.
QByteArray frameBytes(Format format, const QList<double> &values) {
    QByteArray bytes;
    for (const double v : values) {
        switch (format) {
        case Format::u8: {
            // Unsigned 8-bit audio is centred on 128, so 0.5 becomes 191.5, rounded to 192, and
            // values in range stay within 1 to 255.
            const uint8_t s = uint8_t(std::lround(128 + v * 127));
            bytes.append(reinterpret_cast<const char *>(&s), 1);
            break;
        }
        case Format::s16: {
            const int16_t s = int16_t(std::lround(v * 32767));
            bytes.append(reinterpret_cast<const char *>(&s), 2);
            break;
        }
        case Format::s32: {
            // The factor is a double because a float would round it up to 2147483648, one past
            // what int32_t holds.
            const int32_t s = int32_t(std::lround(v * 2147483647.0));
            bytes.append(reinterpret_cast<const char *>(&s), 4);
            break;
        }
        case Format::float32: {
            const float s = float(v);
            bytes.append(reinterpret_cast<const char *>(&s), 4);
            break;
        }
        }
    }
    return bytes;
}

} // namespace

// Captured audio in a device's own format becomes 16 kHz mono: the channels
// are averaged (a sum would clip a loud stereo pair), at any rate.
class TestMonoDownmixer : public QObject {
    Q_OBJECT

private slots:
    void channelsAreAveraged_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QList<double>>("frame");
        QTest::addColumn<double>("expected");
        QTest::newRow("stereo 16-bit, equal") << Format::s16 << QList<double>{0.7, 0.7} << 0.7;
        QTest::newRow("stereo 16-bit, opposite") << Format::s16 << QList<double>{0.6, -0.6} << 0.0;
        QTest::newRow("stereo float, near full scale")
            << Format::float32 << QList<double>{0.99, 0.97} << 0.98;
        QTest::newRow("stereo 32-bit") << Format::s32 << QList<double>{0.5, 0.1} << 0.3;
        QTest::newRow("mono 8-bit") << Format::u8 << QList<double>{0.5} << 0.5;
        // The silent channels count in the average: 0.9 over six channels is 0.15.
        QTest::newRow("six channels, one loud")
            << Format::float32 << QList<double>{0.9, 0, 0, 0, 0, 0} << 0.15;
    }

    void channelsAreAveraged() {
        QFETCH(Format, format);
        QFETCH(QList<double>, frame);
        QFETCH(double, expected);
        MonoDownmixer mixer;
        // The input rate equals the output rate, so 8000 frames in must give 8000 samples out.
        QVERIFY(mixer.open(format, 16000, int(frame.size())));
        QCOMPARE(mixer.bytesPerFrame(), int(frameBytes(format, frame).size()));
        // Half a second of the same frame: a steady value after the filter.
        QByteArray input;
        for (int i = 0; i < 8000; ++i)
            input += frameBytes(format, frame);
        std::vector<int16_t> out;
        QVERIFY(mixer.convert(input.constData(), 8000, &out));
        QVERIFY(mixer.flush(&out));
        QCOMPARE(qsizetype(out.size()), 8000);
        // One 8-bit step is 1/128, about 0.008, so that format needs the wider tolerance. The
        // other limit is about 16 steps of the 16-bit output.
        const double tolerance = format == Format::u8 ? 0.01 : 0.0005;
        // The middle sample lies a quarter of a second from either end, clear of any edge effect
        // of a filter.
        const double middle = out[4000] / 32768.0;
        QVERIFY2(std::fabs(middle - expected) < tolerance,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(middle).arg(expected)));
    }

    // 48 kHz in blocks of any size comes out as 16 kHz: a third as many
    // samples, the tail handed over at the end, the level of a tone kept.
    void rateIsConvertedAcrossBlocks() {
        MonoDownmixer mixer;
        QVERIFY(mixer.open(Format::float32, 48000, 2));
        std::vector<float> input(2 * 48000);
        // Both channels carry the same tone, so averaging leaves its amplitude at 0.5.
        for (int i = 0; i < 48000; ++i)
            input[2 * i] = input[2 * i + 1] = float(0.5 * std::sin(2 * M_PI * 1000 * i / 48000.0));
        std::vector<int16_t> out;
        int at = 0;
        // Blocks are counted in frames, while the pointer moves in floats, hence 2 * at. These
        // five take 24898 frames and the call after the loop takes the other 25102.
        for (const int block : {1, 7, 480, 4410, 20000}) {
            QVERIFY(mixer.convert(input.data() + 2 * at, block, &out));
            at += block;
        }
        QVERIFY(mixer.convert(input.data() + 2 * at, 48000 - at, &out));
        QVERIFY(mixer.flush(&out));
        // One sample of rounding is allowed. The check also guarantees that the loop below, which
        // reads up to index 14999, stays inside the output.
        QVERIFY2(std::abs(int(out.size()) - 16000) <= 1, qPrintable(QString::number(out.size())));
        double sum = 0;
        // A thousand samples at either end are left out, where filtering disturbs the level. The
        // 14000 kept are 875 whole periods of 16 samples, so the RMS of a sine, 0.5 / √2 or about
        // 0.354, applies without a partial period.
        for (size_t i = 1000; i < 15000; ++i)
            sum += double(out[i]) * out[i];
        const double rms = std::sqrt(sum / 14000) / 32768.0;
        QVERIFY2(std::fabs(rms - 0.5 / std::sqrt(2.0)) < 0.005, qPrintable(QString::number(rms)));
    }

    void unusableInputIsRefused_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // Each row spoils one value and keeps the other at one that the 48 kHz stereo test opens
        // with, so the refusal can be put down to that value.
        QTest::newRow("no channels") << 48000 << 0;
        QTest::newRow("no rate") << 0 << 2;
        QTest::newRow("more channels than any server") << 48000 << 64;
    }

    void unusableInputIsRefused() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        MonoDownmixer mixer;
        QString error;
        QVERIFY(!mixer.open(Format::s16, rate, channels, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!mixer.isOpen());
        std::vector<int16_t> out;
        const int16_t samples[2] = {};
        QVERIFY(!mixer.convert(samples, 1, &out));
    }
};

QUILLORY_TEST_MAIN(TestMonoDownmixer)
#include "tst_monodownmixer.moc"

/*
 * Feeds the mixer from buffers in memory and compares what it writes, mostly sample by sample.
 * bufferInput() and failingInput() make the openers that go into segments and clips, and Output
 * collects what the mixer hands to its writer. Inputs share a Log that notes each opening and
 * closing, so a test can also see which inputs were touched and how long they were held. Positions
 * are in samples at 16000 per second.
 */
#include "TestMain.h"
#include "platform/audio/TimelineMixer.h"

#include <cmath>
#include <memory>
#include <vector>

using Samples = std::vector<qint16>;
using namespace TimelineMixer;

namespace {

// An input over a buffer that hands out at most `chunk` samples per read
// and can fail after `failAfter` samples, with a log of opens and closes.
struct Log {
    QStringList events;
};

// The opener holds its own copy of the samples, and each call starts a new State at the beginning.
// A negative failAfter means that reading does not fail; 0 makes the first read fail.
Opener bufferInput(const QString &name, Samples samples, std::shared_ptr<Log> log,
                   qsizetype chunk = 1000, qsizetype failAfter = -1) {
    return [=](QString *) -> Reader {
        log->events << QStringLiteral("open ") + name;
        struct State {
            Samples samples;
            qsizetype at = 0;
            QString name;
            std::shared_ptr<Log> log;
            // Runs when the last copy of the reader is dropped, so the log shows when the mixer
            // let go of the input. The State is shared because copies of the reader must keep one
            // position and log one close.
            ~State() { log->events << QStringLiteral("close ") + name; }
        };
        auto state = std::make_shared<State>();
        state->samples = samples;
        state->name = name;
        state->log = log;
        return [state, chunk, failAfter](qint16 *buffer, qsizetype max, QString *error) {
            // With a chunk of 1000 and failAfter 2000, two reads give 1000 samples each and the
            // third gives -1 with an error.
            if (failAfter >= 0 && state->at >= failAfter) {
                *error = QStringLiteral("read failed");
                return qsizetype(-1);
            }
            // At the end of the buffer this comes to 0, which the mixer takes as the end of the
            // input. 20000 samples in chunks of 777 give at most 777 a time, with a shorter last
            // piece.
            qsizetype n = std::min({max, chunk, qsizetype(state->samples.size()) - state->at});
            // Cuts the read short so that the failure falls exactly at failAfter, even where that
            // is no multiple of the chunk.
            if (failAfter >= 0)
                n = std::min(n, failAfter - state->at);
            std::copy_n(state->samples.begin() + state->at, n, buffer);
            state->at += n;
            return n;
        };
    };
}

// The attempt is logged as an opening, but no close follows. The empty reader signals the failure
// and the error text gives its reason.
Opener failingInput(const QString &name, std::shared_ptr<Log> log) {
    return [=](QString *error) -> Reader {
        log->events << QStringLiteral("open ") + name;
        *error = QStringLiteral("cannot open ") + name;
        return {};
    };
}

// A sine of the given share of full scale, at frequency hertz.
Samples tone(qsizetype n, double level, double hertz) {
    // Starts at phase zero. Level 0.45 peaks at about 14745, and even level 1.0 stays within plus
    // or minus 32767.
    Samples samples(size_t(n), 0);
    for (qsizetype i = 0; i < n; ++i)
        samples[size_t(i)] = qint16(
            std::lround(32767 * level * std::sin(2 * M_PI * hertz * double(i) / SampleRate)));
    return samples;
}

Samples constant(qsizetype n, qint16 value) {
    // Parentheses matter here: braces would ask for a list of two samples.
    return Samples(n, value);
}

struct Output {
    Samples samples;
    // The writer appends through a pointer to this object, so the Output has to stay in place
    // until mixing is done.
    Writer writer() {
        return [this](const qint16 *s, qsizetype n, QString *) {
            samples.insert(samples.end(), s, s + n);
            return true;
        };
    }
};

double seconds(qint64 samples) {
    return double(samples) / SampleRate;
}

} // namespace

class TestTimelineMixer : public QObject {
    Q_OBJECT
private slots:
    void laysSegmentsEndToEndAndPlacesClipsRelativeToTheirSegment() {
        auto log = std::make_shared<Log>();
        // The first two segments get different patterns, one rising from 0 and one falling from 0,
        // so swapped or shifted pieces would not match.
        Samples a(20000), b(30000), c(40000);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = qint16(i % 100);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = qint16(-(i % 50));
        // The first clip of the recording belongs to the third segment and
        // starts 1.5 s (24000 samples) into it.
        QList<Segment> segments{
            {bufferInput(QStringLiteral("a"), a, log, 777), {}},
            {bufferInput(QStringLiteral("b"), b, log, 16384), {}},
            {bufferInput(QStringLiteral("c"), c, log, 5000),
             {{1.5, bufferInput(QStringLiteral("clip"), constant(8000, 1000), log, 333)}}}};
        Output out;
        QString error;
        // Starts at an impossible value, to show that the mixer really sets it.
        qint64 length = -1;
        QVERIFY2(mix(segments, out.writer(), &error, &length), qPrintable(error));
        QCOMPARE(length, qint64(90000));
        QCOMPARE(out.samples.size(), size_t(90000));
        QVERIFY(std::equal(a.begin(), a.end(), out.samples.begin()));
        QVERIFY(std::equal(b.begin(), b.end(), out.samples.begin() + 20000));
        // The third segment begins at 20000 + 30000 = 50000, so its clip covers samples 74000 to
        // 81999 and silence follows up to 90000.
        const auto clipAt = out.samples.begin() + 50000 + 24000;
        QVERIFY(std::all_of(out.samples.begin() + 50000, clipAt, [](qint16 s) { return s == 0; }));
        QVERIFY(std::all_of(clipAt, clipAt + 8000, [](qint16 s) { return s == 1000; }));
        QVERIFY(std::all_of(clipAt + 8000, out.samples.end(), [](qint16 s) { return s == 0; }));
        // Each segment is closed before the next is opened. The clip opens after its own segment
        // and closes first, since it runs out 8000 samples earlier.
        QCOMPARE(log->events,
                 (QStringList{QStringLiteral("open a"), QStringLiteral("close a"),
                              QStringLiteral("open b"), QStringLiteral("close b"),
                              QStringLiteral("open c"), QStringLiteral("open clip"),
                              QStringLiteral("close clip"), QStringLiteral("close c")}));
    }

    void cutsClipsAtTheirSegmentsEnd_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("clipLength");
        QTest::addColumn<int>("expectedStart");
        QTest::addColumn<int>("expectedLength"); // -1: never opened

        QTest::newRow("longer than its segment, at 0") << 0.0 << 50000 << 0 << 16000;
        // 15999/16000 of a second is sample 15999, the last of the segment, so one of the clip's
        // 100 samples fits.
        QTest::newRow("starts just before the end") << 15999.0 / 16000 << 100 << 15999 << 1;
        // One second is sample 16000, just past the end, so the clip is not even opened.
        QTest::newRow("starts at the end") << 1.0 << 100 << 0 << -1;
        QTest::newRow("starts after the end") << 7.0 << 100 << 0 << -1;
        // The clip is moved to the start whole; its first samples are not cut off for the time
        // before 0.
        QTest::newRow("negative offset counts as 0") << -2.5 << 10 << 0 << 10;
        QTest::newRow("not a number is left out") << qQNaN() << 10 << 0 << -1;
        QTest::newRow("infinite is left out") << qInf() << 10 << 0 << -1;
        // 0.100032 s is 1600.512 samples. Rounding gives 1601, where cutting off the fraction
        // would give 1600.
        QTest::newRow("offset rounds to the nearest sample") << 0.100032 << 10 << 1601 << 10;
        // Length 0 differs from -1: this clip is opened but adds nothing.
        QTest::newRow("empty clip") << 0.25 << 0 << 4000 << 0;
    }
    void cutsClipsAtTheirSegmentsEnd() {
        QFETCH(double, offset);
        QFETCH(int, clipLength);
        QFETCH(int, expectedStart);
        QFETCH(int, expectedLength);
        auto log = std::make_shared<Log>();
        // The next segment proves that nothing of the clip spills into it.
        QList<Segment> segments{
            {bufferInput(QStringLiteral("mic"), constant(16000, 0), log, 4096),
             {{offset, bufferInput(QStringLiteral("clip"), constant(clipLength, 7), log)}}},
            {bufferInput(QStringLiteral("next"), constant(3000, 0), log), {}}};
        Output out;
        QString error;
        QVERIFY(mix(segments, out.writer(), &error));
        QCOMPARE(out.samples.size(), size_t(19000));
        Samples expected(19000, 0);
        // The clip's value 7 stands over silence, so the expected output shows its exact place and
        // length.
        if (expectedLength > 0)
            std::fill_n(expected.begin() + expectedStart, expectedLength, 7);
        QCOMPARE(out.samples, expected);
        QCOMPARE(log->events.contains(QStringLiteral("open clip")), expectedLength >= 0);
    }

    void sumsOverlaps() {
        auto log = std::make_shared<Log>();
        // The fourth sample is 32767 + 1 - 1: limiting after the first clip would give 32766. The
        // fifth also gets the start of c3, at sample 4: -32768 - 1 + 1 + 32767 = -1.
        Samples mic{30000, -30000, 100, 32767, -32768, 0};
        QList<Segment> segments{
            {bufferInput(QStringLiteral("mic"), mic, log, 2),
             {{0, bufferInput(QStringLiteral("c1"), {2000, -2000, 100, 1, -1, 0}, log)},
              {0, bufferInput(QStringLiteral("c2"), {-4000, 4000, 100, -1, 1, 0}, log, 1)},
              {4 / 16000.0, bufferInput(QStringLiteral("c3"), {32767, 32767}, log)}}}};
        Output out;
        QString error;
        QVERIFY(mix(segments, out.writer(), &error));
        // Summed in full before any limit, so the order of the clips does
        // not matter, and no sum here passes full scale.
        QCOMPARE(out.samples, (Samples{28000, -28000, 300, 32767, -1, 32767}));
    }

    // Call audio over the microphone: where no sum passes full scale the mix
    // is the sum, sample for sample; where one would, the result stays
    // within full scale, the gain applied moves smoothly, and the quiet
    // stretches on either side come out untouched.
    void mixNeverClips_data() {
        QTest::addColumn<Samples>("mic");
        QTest::addColumn<Samples>("call");
        QTest::addColumn<bool>("loud"); // some sum passes full scale

        // Half a second of quiet, a second as given, half a second of quiet.
        const auto framed = [](const Samples &middle) {
            Samples all = tone(8000, 0.05, 150);
            all.insert(all.end(), middle.begin(), middle.end());
            const Samples tail = tone(8000, 0.05, 150);
            all.insert(all.end(), tail.begin(), tail.end());
            return all;
        };
        // The peaks add up to at most about 29490, so the limiter has no reason to act.
        QTest::newRow("quiet speech, quiet call")
            << framed(tone(16000, 0.45, 180)) << framed(tone(16000, 0.45, 440)) << false;
        // 30000 + 2767 is exactly 32767. Reaching the limit is not passing it, so these samples
        // have to come out unchanged.
        QTest::newRow("sums reaching full scale exactly")
            << framed(Samples(16000, 30000)) << framed(Samples(16000, 2767)) << false;
        // The negative side reaches one further: -30000 - 2768 is -32768, still unchanged.
        QTest::newRow("sums reaching the negative end exactly")
            << framed(Samples(16000, -30000)) << framed(Samples(16000, -2768)) << false;
        QTest::newRow("half-scale call under loud speech")
            << framed(tone(16000, 0.9, 180)) << framed(tone(16000, 0.5, 440)) << true;
        // The sums reach about twice full scale, so the gain has to come down to around one half.
        QTest::newRow("both at full scale, in phase")
            << framed(tone(16000, 1.0, 300)) << framed(tone(16000, 1.0, 300)) << true;
        // Level 0 gives silence, so the one spike lifts a single sum to 50000 while its neighbours
        // stay at 30000.
        Samples spike = tone(16000, 0.0, 100);
        spike[7000] = 20000;
        QTest::newRow("one loud sample of the call")
            << framed(Samples(16000, 30000)) << framed(spike) << true;
        // The sign flips every 80 samples, so the sum jumps while the gain must not.
        Samples square(16000);
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 80) % 2 ? -30000 : 30000;
        QTest::newRow("square wave under a call")
            << framed(square) << framed(tone(16000, 0.3, 440)) << true;
    }
    void mixNeverClips() {
        QFETCH(Samples, mic);
        QFETCH(Samples, call);
        QFETCH(bool, loud);
        auto log = std::make_shared<Log>();
        // Read in pieces that do not line up with the mixer's blocks.
        QList<Segment> segments{{bufferInput(QStringLiteral("mic"), mic, log, 777),
                                 {{0, bufferInput(QStringLiteral("call"), call, log, 1234)}}}};
        Output out;
        QString error;
        QVERIFY(mix(segments, out.writer(), &error));
        QCOMPARE(out.samples.size(), mic.size());

        // Two 16-bit samples can add up to 65534 in size, so the reference sums need the wider
        // type.
        std::vector<qint32> sums(mic.size());
        qsizetype firstLoud = -1, lastLoud = -1;
        for (size_t i = 0; i < mic.size(); ++i) {
            sums[i] = qint32(mic[i]) + call[i];
            if (sums[i] > 32767 || sums[i] < -32768) {
                lastLoud = qsizetype(i);
                if (firstLoud < 0)
                    firstLoud = qsizetype(i);
            }
        }
        // Checks the row itself: its loud flag has to agree with the sums.
        QCOMPARE(firstLoud >= 0, loud);
        for (size_t i = 0; i < sums.size(); ++i) {
            // Samples from 64 before the first loud sum to 1632 after the last may be altered; the
            // others must equal the sum. For the single spike at 15000 this leaves 14936 to 16632
            // open.
            const bool reached =
                qsizetype(i) + 2 * 32 >= firstLoud && qsizetype(i) <= lastLoud + 1600 + 32;
            if (!loud || !reached)
                QVERIFY2(out.samples[i] == sums[i],
                         qPrintable(QStringLiteral("sample %1: %2 for %3")
                                        .arg(i)
                                        .arg(out.samples[i])
                                        .arg(sums[i])));
        }
        if (!loud)
            return;
        double previousGain = -1;
        for (size_t i = 0; i < sums.size(); ++i) {
            QVERIFY(out.samples[i] != -32768); // within full scale either way
            // The gain must not turn a sample's sign around. Zero is accepted for either sign, as
            // a small sum may round to it.
            QVERIFY2((out.samples[i] >= 0) == (sums[i] >= 0) || out.samples[i] == 0,
                     qPrintable(QString::number(i)));
            // The gain is read where the sum is large enough to show it.
            if (std::abs(sums[i]) < 4000) {
                // Forgets the last gain, so that values on either side of a quiet gap are not
                // compared as if they were neighbours.
                previousGain = -1;
                continue;
            }
            const double gain = double(out.samples[i]) / sums[i];
            // With sums of at least 4000, rounding by one sample shifts the measured gain by no
            // more than 0.00025, well inside the allowance.
            QVERIFY2(gain > 0 && gain <= 1.0 + 1e-3, qPrintable(QString::number(i)));
            // The gain may move by at most 1/32 per sample, so going from 1 to one half takes
            // about 16 samples.
            if (previousGain >= 0)
                QVERIFY2(std::abs(gain - previousGain) <= 1.0 / 32 + 1e-3,
                         qPrintable(QStringLiteral("gain jumps from %1 to %2 at %3")
                                        .arg(previousGain)
                                        .arg(gain)
                                        .arg(i)));
            previousGain = gain;
        }
    }

    void failures_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("expectedLength");
        QTest::addColumn<int>("clipSamples"); // samples of the clip in the output
        QTest::newRow("segment cannot be opened") << 0 << false << 2000 << 0;
        // The first segment's 2000 samples and the 2000 read before the error still count in the
        // length.
        QTest::newRow("segment read fails midway") << 1 << false << 4000 << 0;
        QTest::newRow("writer fails") << 2 << false << 0 << 0;
        // Failing clips do not stop the mix: all 2000 + 8000 + 2000 samples are written.
        QTest::newRow("clip cannot be opened") << 3 << true << 12000 << 0;
        // What the clip delivered before its error stays in the output, here 1500 of its 5000
        // samples.
        QTest::newRow("clip read fails midway") << 4 << true << 12000 << 1500;
    }
    void failures() {
        QFETCH(int, which);
        QFETCH(bool, succeeds);
        QFETCH(int, expectedLength);
        QFETCH(int, clipSamples);
        auto log = std::make_shared<Log>();
        Opener second =
            which == 0   ? failingInput(QStringLiteral("second"), log)
            : which == 1 ? bufferInput(QStringLiteral("second"), constant(8000, 0), log, 1000, 2000)
                         : bufferInput(QStringLiteral("second"), constant(8000, 0), log);
        Opener clip = which == 3 ? failingInput(QStringLiteral("clip"), log)
                      : which == 4
                          ? bufferInput(QStringLiteral("clip"), constant(5000, 9), log, 500, 1500)
                          : bufferInput(QStringLiteral("clip"), constant(5000, 9), log);
        QList<Segment> segments{{bufferInput(QStringLiteral("first"), constant(2000, 0), log), {}},
                                {second, {{0.0, clip}}},
                                {bufferInput(QStringLiteral("third"), constant(2000, 0), log), {}}};
        Output out;
        Writer writer = out.writer();
        if (which == 2)
            writer = [](const qint16 *, qsizetype, QString *error) {
                *error = QStringLiteral("disk full");
                return false;
            };
        QString error;
        qint64 length = 0;
        QCOMPARE(mix(segments, writer, &error, &length), succeeds);
        // A clip's failure must leave the error empty too, since the mix as a whole succeeded.
        QCOMPARE(error.isEmpty(), succeeds);
        QCOMPARE(length, qint64(expectedLength));
        // The segments hold zeros, so counting the value 9 counts the clip's samples. On a failure
        // the mixer has to stop at once, before it opens the third segment.
        if (succeeds)
            QCOMPARE(qsizetype(std::count(out.samples.begin(), out.samples.end(), 9)),
                     qsizetype(clipSamples));
        else
            QVERIFY(!log->events.contains(QStringLiteral("open third")));
    }

    void segmentWithoutAudioIsLeftOutWithItsClips() {
        auto log = std::make_shared<Log>();
        // The middle segment opens but has no samples, so even a clip at 0 lies at its end and is
        // not opened. The third segment follows the first without a gap.
        QList<Segment> segments{{bufferInput(QStringLiteral("first"), constant(1000, 1), log), {}},
                                {bufferInput(QStringLiteral("silent"), {}, log),
                                 {{0.0, bufferInput(QStringLiteral("clip"), constant(9, 5), log)}}},
                                {bufferInput(QStringLiteral("third"), constant(1000, 3), log), {}}};
        Output out;
        QString error;
        QVERIFY(mix(segments, out.writer(), &error));
        Samples expected(1000, 1);
        expected.insert(expected.end(), 1000, 3);
        QCOMPARE(out.samples, expected);
        QVERIFY(!log->events.contains(QStringLiteral("open clip")));
    }

    void clipStartRounds() {
        QCOMPARE(clipStart(10.0), std::optional<qint64>(160000));
        // Exactly half a sample rounds up to 1.
        QCOMPARE(clipStart(0.5 / 16000), std::optional<qint64>(1));
        QCOMPARE(clipStart(-0.0), std::optional<qint64>(0));
        // The position would not fit into 64 bits, so there is no value instead of an overflowed
        // one.
        QCOMPARE(clipStart(1e300), std::nullopt);
        // One hour is 57600000 samples and has to convert back to exactly 3600 seconds.
        QVERIFY(seconds(*clipStart(3600.0)) == 3600.0);
    }
};

QUILLORY_TEST_MAIN(TestTimelineMixer)
#include "tst_timelinemixer.moc"

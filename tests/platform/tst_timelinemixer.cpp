#include "TestMain.h"
#include "platform/audio/TimelineMixer.h"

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

Opener bufferInput(const QString &name, Samples samples, std::shared_ptr<Log> log,
                   qsizetype chunk = 1000, qsizetype failAfter = -1) {
    return [=](QString *) -> Reader {
        log->events << QStringLiteral("open ") + name;
        struct State {
            Samples samples;
            qsizetype at = 0;
            QString name;
            std::shared_ptr<Log> log;
            ~State() { log->events << QStringLiteral("close ") + name; }
        };
        auto state = std::make_shared<State>();
        state->samples = samples;
        state->name = name;
        state->log = log;
        return [state, chunk, failAfter](qint16 *buffer, qsizetype max, QString *error) {
            if (failAfter >= 0 && state->at >= failAfter) {
                *error = QStringLiteral("read failed");
                return qsizetype(-1);
            }
            qsizetype n = std::min({max, chunk, qsizetype(state->samples.size()) - state->at});
            if (failAfter >= 0)
                n = std::min(n, failAfter - state->at);
            std::copy_n(state->samples.begin() + state->at, n, buffer);
            state->at += n;
            return n;
        };
    };
}

Opener failingInput(const QString &name, std::shared_ptr<Log> log) {
    return [=](QString *error) -> Reader {
        log->events << QStringLiteral("open ") + name;
        *error = QStringLiteral("cannot open ") + name;
        return {};
    };
}

Samples constant(qsizetype n, qint16 value) {
    return Samples(n, value);
}

struct Output {
    Samples samples;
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
        qint64 length = -1;
        QVERIFY2(mix(segments, out.writer(), &error, &length), qPrintable(error));
        QCOMPARE(length, qint64(90000));
        QCOMPARE(out.samples.size(), size_t(90000));
        QVERIFY(std::equal(a.begin(), a.end(), out.samples.begin()));
        QVERIFY(std::equal(b.begin(), b.end(), out.samples.begin() + 20000));
        const auto clipAt = out.samples.begin() + 50000 + 24000;
        QVERIFY(std::all_of(out.samples.begin() + 50000, clipAt, [](qint16 s) { return s == 0; }));
        QVERIFY(std::all_of(clipAt, clipAt + 8000, [](qint16 s) { return s == 1000; }));
        QVERIFY(std::all_of(clipAt + 8000, out.samples.end(), [](qint16 s) { return s == 0; }));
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
        QTest::newRow("starts just before the end") << 15999.0 / 16000 << 100 << 15999 << 1;
        QTest::newRow("starts at the end") << 1.0 << 100 << 0 << -1;
        QTest::newRow("starts after the end") << 7.0 << 100 << 0 << -1;
        QTest::newRow("negative offset counts as 0") << -2.5 << 10 << 0 << 10;
        QTest::newRow("not a number is left out") << qQNaN() << 10 << 0 << -1;
        QTest::newRow("infinite is left out") << qInf() << 10 << 0 << -1;
        QTest::newRow("offset rounds to the nearest sample") << 0.100032 << 10 << 1601 << 10;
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
        if (expectedLength > 0)
            std::fill_n(expected.begin() + expectedStart, expectedLength, 7);
        QCOMPARE(out.samples, expected);
        QCOMPARE(log->events.contains(QStringLiteral("open clip")), expectedLength >= 0);
    }

    void sumsOverlapsWithSaturation() {
        auto log = std::make_shared<Log>();
        Samples mic{30000, -30000, 100, 32767, -32768, 0};
        QList<Segment> segments{
            {bufferInput(QStringLiteral("mic"), mic, log, 2),
             {{0, bufferInput(QStringLiteral("c1"), {5000, -5000, 100, 1, -1, 0}, log)},
              {0, bufferInput(QStringLiteral("c2"), {-4000, 4000, 100, -1, 1, 0}, log, 1)},
              {4 / 16000.0, bufferInput(QStringLiteral("c3"), {-32768, 32767}, log)}}}};
        Output out;
        QString error;
        QVERIFY(mix(segments, out.writer(), &error));
        // Summed before clamping, so the order of the clips does not matter.
        QCOMPARE(out.samples, (Samples{31000, -31000, 300, 32767, -32768, 32767}));
    }

    void failures_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("expectedLength");
        QTest::addColumn<int>("clipSamples"); // samples of the clip in the output
        QTest::newRow("segment cannot be opened") << 0 << false << 2000 << 0;
        QTest::newRow("segment read fails midway") << 1 << false << 4000 << 0;
        QTest::newRow("writer fails") << 2 << false << 0 << 0;
        QTest::newRow("clip cannot be opened") << 3 << true << 12000 << 0;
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
        QCOMPARE(error.isEmpty(), succeeds);
        QCOMPARE(length, qint64(expectedLength));
        if (succeeds)
            QCOMPARE(qsizetype(std::count(out.samples.begin(), out.samples.end(), 9)),
                     qsizetype(clipSamples));
        else
            QVERIFY(!log->events.contains(QStringLiteral("open third")));
    }

    void segmentWithoutAudioIsLeftOutWithItsClips() {
        auto log = std::make_shared<Log>();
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
        QCOMPARE(clipStart(0.5 / 16000), std::optional<qint64>(1));
        QCOMPARE(clipStart(-0.0), std::optional<qint64>(0));
        QCOMPARE(clipStart(1e300), std::nullopt);
        QVERIFY(seconds(*clipStart(3600.0)) == 3600.0);
    }
};

QUILLORY_TEST_MAIN(TestTimelineMixer)
#include "tst_timelinemixer.moc"

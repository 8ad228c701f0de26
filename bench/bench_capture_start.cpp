// How soon a recording holds audio: from the call that starts a Recorder to
// the first sample stored in its segment, over N starts (10 by default),
// beside the same figure for `parec` (the sound server's own recording
// client, from its start to its first byte) on the same input. Also how
// long start() itself takes, which is when the screen shows "recording".
// Needs the sound server that scripts/test starts ($PULSE_SERVER; point it
// at $QUILLORY_PIPEWIRE_SERVER for the PipeWire one).
//   build/bench/bench_capture_start [N]
#include "capture/Recorder.h"
#include "capture/RecordingJournal.h"
#include "platform/audio/CafReader.h"
#include "platform/session/SystemEvents.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

struct Spread {
    QList<double> values;
    void add(double v) { values.append(v); }
    QString text() const {
        if (values.isEmpty())
            return QStringLiteral("no value");
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("median %1 ms, %2-%3 ms")
            .arg(sorted[sorted.size() / 2], 0, 'f', 0)
            .arg(sorted.first(), 0, 'f', 0)
            .arg(sorted.last(), 0, 'f', 0);
    }
};

int64_t framesIn(const QString &path) {
    const auto info = CafReader::probe(path);
    return info ? info->frameCount : -1;
}

QString serverName() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    pactl.waitForFinished();
    for (const QString &line :
         QString::fromUtf8(pactl.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Server Name: ")))
            return line.mid(13);
    return QStringLiteral("unknown server");
}

} // namespace

int main(int argc, char *argv[]) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    Spread started, firstSample, parec;
    for (int i = 0; i < runs; ++i) {
        // A pause between starts, as between a person's recordings.
        QThread::msleep(1500);
        Recorder recorder(std::make_unique<SystemEvents>(), DesktopBuses::standard());
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(recorder.start());
        if (!recorder.isRecording()) {
            std::fprintf(stderr, "recording did not start: %s\n",
                         qPrintable(recorder.errorMessage()));
            return 1;
        }
        started.add(clock.nsecsElapsed() / 1e6);
        const QString segment = QDir(RecordingJournal::journalFolder())
                                    .filePath(recorder.session().segmentFiles.first());
        while (framesIn(segment) <= 0 && clock.elapsed() < 10000)
            QThread::usleep(200);
        firstSample.add(clock.nsecsElapsed() / 1e6);
        recorder.discard();

        QThread::msleep(1500);
        QProcess client;
        clock.start();
        client.start(QStringLiteral("parec"),
                     {QStringLiteral("--latency-msec=50"), QStringLiteral("--raw")});
        if (client.waitForReadyRead(10000))
            parec.add(clock.nsecsElapsed() / 1e6);
        client.kill();
        client.waitForFinished();
    }
    std::printf("%s, %d starts:\n", qPrintable(serverName()), runs);
    std::printf("  Recorder.start() returns:          %s\n", qPrintable(started.text()));
    std::printf("  start to first stored sample:      %s (goal <= 300 ms)\n",
                qPrintable(firstSample.text()));
    std::printf("  parec start to first byte:         %s\n", qPrintable(parec.text()));
    return 0;
}

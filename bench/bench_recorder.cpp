// CPU cost of recording: a Recorder records the microphone for N seconds
// (60 by default) with its timer and meter running, then again with Meeting
// Mode capturing the call audio too, while speech-like sound plays into the
// input and the output. The process's CPU time (all threads) is reported as
// a share of one core. Data and settings go to a temporary folder.
// Needs the PulseAudio server that scripts/test starts ($PULSE_SERVER).
//   build/bench/bench_recorder [SECONDS]
#include "capture/Recorder.h"
#include "model/AppSettings.h"
#include "platform/session/SystemEvents.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double wall = 0;
    double cpu = 0;
    int segments = 0;
    int clips = 0;
};

QCoro::Task<Figures> record(int seconds, bool meeting) {
    AppSettings::shared().setRecordCallAudio(meeting);
    Recorder recorder;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    co_await recorder.start();
    if (!recorder.isRecording()) {
        std::fprintf(stderr, "recording did not start: %s\n", qPrintable(recorder.errorMessage()));
        co_return Figures{};
    }
    if (meeting)
        recorder.chooseOutput(Recorder::Output::headphones);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(seconds * 1000);
    co_await timer;
    Figures figures;
    figures.segments = int(recorder.session().segmentFiles.size());
    figures.clips = int(recorder.session().callClips.value_or(QList<CallClip>()).size());
    recorder.pause();
    figures.cpu = cpuSeconds() - cpuBefore;
    figures.wall = wall.nsecsElapsed() / 1e9;
    recorder.discard();
    co_return figures;
}

} // namespace

int main(int argc, char *argv[]) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;

    const QString tone = home.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("16000"),
                           QStringLiteral("-c"), QStringLiteral("1"), tone, QStringLiteral("synth"),
                           QString::number(2 * seconds + 10), QStringLiteral("pinknoise"),
                           QStringLiteral("vol"), QStringLiteral("0.3")}) != 0) {
        std::fprintf(stderr, "sox could not make the test sound\n");
        return 1;
    }
    QProcess mic;
    QProcess call;
    mic.start(QStringLiteral("paplay"),
              {QStringLiteral("--latency-msec=50"), QStringLiteral("--device=micfeed"), tone});
    call.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"), tone});
    if (!mic.waitForStarted() || !call.waitForStarted()) {
        std::fprintf(stderr, "paplay did not start\n");
        return 1;
    }

    const Figures plain = QCoro::waitFor(record(seconds, false));
    const Figures meeting = QCoro::waitFor(record(seconds, true));
    mic.kill();
    call.kill();
    mic.waitForFinished();
    call.waitForFinished();
    if (plain.wall <= 0 || meeting.wall <= 0)
        return 1;
    std::printf("microphone recording: %.1f s, %.3f s CPU = %.2f %% of one core (goal <= 2 %%)\n",
                plain.wall, plain.cpu, 100.0 * plain.cpu / plain.wall);
    std::printf("with Meeting Mode:    %.1f s, %.3f s CPU = %.2f %% of one core (goal <= 3 %%), "
                "%d call clip(s)\n",
                meeting.wall, meeting.cpu, 100.0 * meeting.cpu / meeting.wall, meeting.clips);
    return 0;
}

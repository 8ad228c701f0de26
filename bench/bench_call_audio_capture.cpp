// CPU cost of recording the call audio: a capture of the default output's
// monitor runs for N seconds (60 by default) while a tone plays into it, and
// the process's CPU time (all threads) is reported as a share of one core.
// Needs the PulseAudio server that scripts/test starts ($PULSE_SERVER).
//   build/bench/bench_call_audio_capture [SECONDS]
#include "capture/SystemAudioTap.h"
#include "platform/audio/CafReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                           QStringLiteral("-c"), QStringLiteral("2"), tone, QStringLiteral("synth"),
                           QString::number(seconds + 5), QStringLiteral("sine"),
                           QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.3")}) !=
        0) {
        std::fprintf(stderr, "sox could not make the test tone\n");
        return 1;
    }
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=50"), tone});
    if (!player.waitForStarted()) {
        std::fprintf(stderr, "paplay did not start\n");
        return 1;
    }

    const QString clip = dir.filePath(QStringLiteral("bench-call1.caf"));
    SystemAudioTap tap;
    SystemAudioTap::StartError error;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    if (!tap.start(clip, &error)) {
        std::fprintf(stderr, "capture failed: %s\n",
                     qPrintable(error.failure ? error.failure->step : error.writerError));
        return 1;
    }
    QThread::sleep(seconds);
    tap.stop();
    const double cpu = cpuSeconds() - cpuBefore;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    player.kill();
    player.waitForFinished();

    const auto info = CafReader::probe(clip);
    std::printf("call-audio capture: %.1f s, %.3f s CPU = %.2f %% of one core (goal <= 1 %%), "
                "clip %.1f s\n",
                elapsed, cpu, 100.0 * cpu / elapsed, info ? info->durationSeconds() : -1.0);
    return 0;
}

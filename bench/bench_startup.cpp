// The time from a launch to the home screen's first frame, and the launch's
// peak memory, against a minimal Qt Quick window (one Text, one TextInput)
// that this benchmark builds with the same Qt, as a program of its own that
// links Qt alone (bench_minimal_window, beside this one). Both are started as
// their own processes, one after the other in turn, five times each for 0,
// 1,000 and 10,000 generated documents; the figures are medians.
// Goals: 1,000 documents within 1.5 times the minimal window's time and
// 60 MiB more memory; 10,000 within 2 times and 120 MiB more.
//   bench_startup [APP]   APP: the application (default: ../quillory beside
//                         this benchmark's folder)
// Run it under a display (xvfb-run -a works).
#include "SampleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Launch {
    double firstFrameMs = 0; // until the picture file appears: the first frame is out
    double peakMiB = 0;      // the most memory resident up to then
};

// The process's peak resident memory so far; what it does after its first
// frame (the picture, work started after it) does not count.
double peakResidentMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Starts program, waits for the picture file it makes once its first frame
// is out, reads its peak memory at that moment and waits for its end.
Launch launch(const QStringList &command, const QString &picture, const QString &home) {
    QFile::remove(picture);
    std::vector<QByteArray> arguments;
    for (const QString &word : command)
        arguments.push_back(word.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray config = (home + QStringLiteral("/config")).toLocal8Bit();
    const QByteArray cache = (home + QStringLiteral("/cache")).toLocal8Bit();
    const QByteArray runtime = (home + QStringLiteral("/runtime")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        setenv("XDG_CACHE_HOME", cache.constData(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Launch result;
    const QByteArray path = picture.toLocal8Bit();
    int status = 0;
    rusage usage{};
    for (;;) {
        if (access(path.constData(), F_OK) == 0) {
            result.firstFrameMs = timer.nsecsElapsed() / 1e6;
            result.peakMiB = peakResidentMiB(child);
            break;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            std::fprintf(stderr, "%s ended without a first frame\n", argv[0]);
            return result;
        }
        usleep(500);
    }
    wait4(child, &status, 0, &usage);
    return result;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[]) {
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    const QString minimalWindow =
        QFileInfo(self).absolutePath() + QStringLiteral("/bench_minimal_window");
    const QString app = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QFileInfo(self).absolutePath() + QStringLiteral("/../quillory");
    for (const QString &program : {app, minimalWindow}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "no program at %s\n", qPrintable(program));
            return 1;
        }
    }
    const int runs = 5;
    for (const int count : {0, 1000, 10000}) {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // About 8 KB of JSON each.
        writeSampleLibrary(data + QStringLiteral("/Quillory/Maps"), count,
                           [](int n) { return sampleDocument(n, 3500); });
        const QString picture = home.filePath(QStringLiteral("first-frame.png"));
        QList<double> minimalTimes, minimalMemory, appTimes, appMemory;
        for (int run = 0; run < runs; ++run) {
            const Launch minimal = launch({minimalWindow, picture}, picture, home.path());
            const Launch full = launch(
                {app, QStringLiteral("--data-dir"), data, QStringLiteral("--screenshot"), picture},
                picture, home.path());
            minimalTimes.append(minimal.firstFrameMs);
            minimalMemory.append(minimal.peakMiB);
            appTimes.append(full.firstFrameMs);
            appMemory.append(full.peakMiB);
        }
        const double t0 = median(minimalTimes), t1 = median(appTimes);
        const double m0 = median(minimalMemory), m1 = median(appMemory);
        std::printf("%6d documents: first frame %.0f ms against %.0f ms (%.2fx), peak memory "
                    "%.0f MiB against %.0f MiB (+%.0f MiB)\n",
                    count, t1, t0, t0 > 0 ? t1 / t0 : 0, m1, m0, m1 - m0);
        std::fflush(stdout);
    }
    return 0;
}

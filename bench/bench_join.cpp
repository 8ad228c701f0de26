// Join of one hour of recording (12 segments of 5 minutes, 4 call clips of
// 2 minutes) into one M4A file, the way stopping a recording does it.
// Goals: wall time at most 0.02 of the audio's length; peak memory of the
// join at most 64 MB.
#include "capture/MergeAudio.h"
#include "platform/audio/CafWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Speech-like material: a wandering tone with noise, written a second at a
// time so the benchmark itself stays small.
bool writeSegment(const QString &path, int seconds, double frequency, std::mt19937 &rng) {
    CafWriter writer;
    if (!writer.open(path))
        return false;
    std::normal_distribution<double> noise(0, 1500);
    std::vector<int16_t> block(16000);
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < 16000; ++i) {
            const double t = (s * 16000.0 + i) / 16000;
            const double v =
                6000 * std::sin(2 * M_PI * frequency * t * (1 + 0.1 * std::sin(t))) + noise(rng);
            block[i] = int16_t(std::clamp(v, -32768.0, 32767.0));
        }
        if (!writer.write(block.data(), int64_t(block.size())))
            return false;
    }
    return writer.close();
}

// The join's error, or an empty text on success. (QCoro::waitFor does not
// return when the awaited task throws.)
QCoro::Task<QString> join(QList<JoinPart> parts, QString output) {
    auto merging = mergeAudio(parts, output);
    try {
        co_await std::move(merging);
    } catch (const Failure &error) {
        co_return error.description();
    }
    co_return QString();
}

long kilobytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::mt19937 rng(7);
    const int segments = 12, segmentSeconds = 300, clipSeconds = 120;
    QList<JoinPart> parts;
    for (int i = 0; i < segments; ++i) {
        JoinPart part;
        part.mic = dir.filePath(QStringLiteral("s%1.caf").arg(i));
        if (!writeSegment(part.mic, segmentSeconds, 200 + 20 * i, rng))
            return 2;
        if (i % 3 == 1) {
            const QString clip = dir.filePath(QStringLiteral("s%1-call1.caf").arg(i));
            if (!writeSegment(clip, clipSeconds, 600, rng))
                return 2;
            part.calls.append({clip, 30.0});
        }
        parts.append(part);
    }
    const double audioSeconds = segments * segmentSeconds;

    // Peak memory is measured from here on: the kernel resets the
    // high-water mark when asked.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const long before = kilobytes("VmRSS:");

    QElapsedTimer timer;
    timer.start();
    const QString output = dir.filePath(QStringLiteral("joined.m4a"));
    const QString error = QCoro::waitFor(join(parts, output));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "join failed: %s\n", qPrintable(error));
        return 2;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long peak = kilobytes("VmHWM:");

    const double ratio = seconds / audioSeconds;
    std::printf("joined %d segments and %d clips, %.0f s of audio, into %.1f MB of M4A\n", segments,
                segments / 3, audioSeconds, QFileInfo(output).size() / 1e6);
    std::printf("wall time      %8.2f s   (%.4f of the audio's length; goal <= 0.02)\n", seconds,
                ratio);
    std::printf("peak memory    %8.1f MB  (%s; %.1f MB before the join; goal <= 64 MB)\n",
                peak / 1024.0, reset ? "of the join" : "of the whole run", before / 1024.0);
    return ratio <= 0.02 && peak <= 64 * 1024 ? 0 : 1;
}

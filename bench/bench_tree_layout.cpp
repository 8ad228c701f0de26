// Times the mind map's tree layout on random trees in both orientations.
//   build/bench/bench_tree_layout [repetitions]
// Goals: 10,000 nodes in at most 5 ms on one core; the 100,000-node time at
// most 12 times the 10,000-node time. Each size's tree is laid out in both
// orientations, taking turns, repetitions + 1 times; the first call is
// reported apart.

#include "views/map/canvas/TreeLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <random>
#include <sys/mman.h>

namespace {

// A random tree: every node hangs under an earlier one, labels of 5 to 80
// characters.
MindMapDocument randomTree(int count, std::mt19937 &random) {
    MindMapDocument document;
    document.nodes.reserve(count);
    std::uniform_int_distribution<int> length(5, 80);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < count; ++i) {
        QString label(length(random), QLatin1Char(' '));
        for (qsizetype c = 0; c < label.size(); ++c)
            if (c % 7 != 6)
                label[c] = QLatin1Char(char(letter(random)));
        std::optional<QString> parent;
        if (i > 0)
            parent = QString::number(std::uniform_int_distribution<int>(0, i - 1)(random));
        document.nodes.append({QString::number(i), parent, label});
    }
    return document;
}

// The processor time of this thread: on a machine shared with other work,
// what the layout itself costs on one core.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Timings {
    QList<double> cpu;  // processor time, ms
    QList<double> wall; // elapsed time, ms
    double first = 0;   // the first call's processor time, ms
    bool called = false;
};

void timeOnce(const MindMapDocument &document, TreeOrientation orientation, Timings &timings) {
    QElapsedTimer timer;
    timer.start();
    const double start = threadMs();
    const LayoutResult result = TreeLayout::layoutDocument(document, orientation, 1200);
    const double cpu = threadMs() - start;
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    if (!timings.called) {
        timings.called = true;
        timings.first = cpu;
    } else {
        timings.cpu.append(cpu);
        timings.wall.append(wall);
    }
    if (result.nodes.size() != document.nodes.size())
        std::fprintf(stderr, "not every node was placed\n");
}

// The cost of a page the kernel hands out for the first time, in µs: on
// some virtual machines it is many times what it is on bare hardware.
double freshPageMicroseconds() {
    constexpr size_t size = 64 << 20;
    constexpr size_t page = 4096;
    QElapsedTimer timer;
    timer.start();
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    for (size_t at = 0; at < size; at += page)
        static_cast<volatile char *>(memory)[at] = 1;
    munmap(memory, size);
    return double(timer.nsecsElapsed()) / 1e3 / double(size / page);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    // Memory freed by one layout serves the next, as in a long-running
    // application: by default the allocator hands large blocks back to the
    // kernel at once, and each layout of a large map would then pay for
    // fresh pages, which measures the kernel rather than the layout. The
    // first call of each size still runs on fresh memory and is reported.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    std::printf("a fresh page costs %.2f us on this machine\n", freshPageMicroseconds());

    std::mt19937 random(20261216);
    const QList<TreeOrientation> orientations = TreeOrientations::allCases();
    QHash<TreeOrientation, double> at10k;
    bool met = true;
    for (int count : {1000, 10000, 100000}) {
        const MindMapDocument document = randomTree(count, random);
        // The orientations take turns, so that neither runs on a warmer
        // cache or a quieter machine than the other.
        QHash<TreeOrientation, Timings> timings;
        const int runs = repetitions;
        for (int r = 0; r <= runs; ++r) {
            for (TreeOrientation orientation : orientations)
                timeOnce(document, orientation, timings[orientation]);
        }
        for (TreeOrientation orientation : orientations) {
            const Timings &t = timings[orientation];
            const double ms = median(t.cpu);
            const QByteArray name = TreeOrientations::rawValue(orientation).toUtf8();
            std::printf("%-10s %7d nodes: %8.3f ms median on one core (%8.3f ms elapsed), "
                        "%6.1f ns per node; first call %8.3f ms\n",
                        name.constData(), count, ms, median(t.wall), ms * 1e6 / count, t.first);
            if (count == 10000) {
                at10k[orientation] = ms;
                met = met && ms <= 5;
            }
            if (count == 100000) {
                std::printf("%-10s 100,000 / 10,000 time ratio: %.2f (goal <= 12)\n",
                            name.constData(), ms / at10k[orientation]);
                met = met && ms <= 12 * at10k[orientation];
            }
        }
    }
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// Times the mind map's tree layout on random trees in both orientations.
//   build/bench/bench_tree_layout [repetitions]
// Goals: 10,000 nodes in at most 5 ms on one core; the 100,000-node time at
// most 12 times the 10,000-node time.

#include "views/map/canvas/TreeLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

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

struct Timing {
    double cpu;  // median processor time, ms
    double wall; // median elapsed time, ms
};

Timing median(const MindMapDocument &document, TreeOrientation orientation, int repetitions) {
    QList<double> cpu;
    QList<double> wall;
    qsizetype placed = 0;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        const double start = threadMs();
        const LayoutResult result = TreeLayout::layoutDocument(document, orientation, 1200);
        cpu.append(threadMs() - start);
        wall.append(double(timer.nsecsElapsed()) / 1e6);
        placed += result.nodes.size();
    }
    if (placed != qsizetype(repetitions) * document.nodes.size())
        std::fprintf(stderr, "not every node was placed\n");
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    return {cpu.at(cpu.size() / 2), wall.at(wall.size() / 2)};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    std::mt19937 random(20261216);
    bool met = true;
    for (TreeOrientation orientation : TreeOrientations::allCases()) {
        double at10k = 0;
        for (int count : {1000, 10000, 100000}) {
            const MindMapDocument document = randomTree(count, random);
            const Timing timing = median(document, orientation, count >= 100000 ? 7 : repetitions);
            const double ms = timing.cpu;
            std::printf("%-10s %7d nodes: %8.3f ms median on one core (%8.3f ms elapsed), "
                        "%6.1f ns per node\n",
                        qPrintable(TreeOrientations::rawValue(orientation)), count, ms, timing.wall,
                        ms * 1e6 / count);
            if (count == 10000) {
                at10k = ms;
                met = met && ms <= 5;
            }
            if (count == 100000) {
                std::printf("%-10s 100,000 / 10,000 time ratio: %.2f (goal <= 12)\n",
                            qPrintable(TreeOrientations::rawValue(orientation)), ms / at10k);
                met = met && ms <= 12 * at10k;
            }
        }
    }
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

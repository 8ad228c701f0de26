// The CPU time of `quillory-tool store list` on an empty data folder against
// a minimal Qt command-line program that lists a folder (bench_minimal_cli,
// beside this benchmark, linking Qt Core alone). Both are started as their
// own processes, one after the other in turn; the figures are medians of
// the user and system time each child used, which includes the dynamic
// loader's work on the libraries the program links.
// Goal: within 2 times the minimal program's CPU time.
//   bench_tool_startup [TOOL]   TOOL: quillory-tool (default: ../quillory-tool
//                               beside this benchmark's folder)
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double cpuMs = -1; // user + system; negative when the program failed
    double wallMs = 0;
};

double ms(const timeval &t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

// Runs command with its output thrown away and the data and config folders
// under home, and waits for its end.
Run runOnce(const QStringList &command, const QString &home) {
    std::vector<QByteArray> arguments;
    for (const QString &word : command)
        arguments.push_back(word.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray config = QDir(home).filePath(QStringLiteral("config")).toLocal8Bit();
    const QByteArray cache = QDir(home).filePath(QStringLiteral("cache")).toLocal8Bit();
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        setenv("XDG_CACHE_HOME", cache.constData(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    Run result;
    result.wallMs = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    else
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
    return result;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[]) {
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    const QString minimal = QFileInfo(self).absolutePath() + QStringLiteral("/bench_minimal_cli");
    const QString tool = argc > 1
                             ? QString::fromLocal8Bit(argv[1])
                             : QFileInfo(self).absolutePath() + QStringLiteral("/../quillory-tool");
    for (const QString &program : {tool, minimal}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "no program at %s\n", qPrintable(program));
            return 1;
        }
    }
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    const QString maps = data + QStringLiteral("/Quillory/Maps");
    QDir().mkpath(maps);
    // A first run of each, not counted, so that both find their libraries
    // in the page cache.
    runOnce({minimal, maps}, home.path());
    runOnce(
        {tool, QStringLiteral("--data-dir"), data, QStringLiteral("store"), QStringLiteral("list")},
        home.path());
    const int runs = 21;
    QList<double> minimalCpu, minimalWall, toolCpu, toolWall;
    for (int run = 0; run < runs; ++run) {
        const Run m = runOnce({minimal, maps}, home.path());
        const Run t = runOnce({tool, QStringLiteral("--data-dir"), data, QStringLiteral("store"),
                               QStringLiteral("list")},
                              home.path());
        if (m.cpuMs < 0 || t.cpuMs < 0)
            return 1;
        minimalCpu.append(m.cpuMs);
        minimalWall.append(m.wallMs);
        toolCpu.append(t.cpuMs);
        toolWall.append(t.wallMs);
    }
    const double c0 = median(minimalCpu), c1 = median(toolCpu);
    std::printf("store list on an empty folder: CPU %.1f ms against %.1f ms (%.2fx), "
                "wall %.1f ms against %.1f ms\n",
                c1, c0, c0 > 0 ? c1 / c0 : 0, median(toolWall), median(minimalWall));
    return 0;
}

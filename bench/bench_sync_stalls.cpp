// How long a sync pass holds the main thread, against a throw-away
// PostgreSQL server (scripts/clouddb-server), with a library of 10,000
// documents (about 6 KB of JSON each, the size of a 300-word note) and a
// small audio file each:
//  - the first pass of a computer that turns sync on for that library (it
//    sends every document and file);
//  - the first pass of a new computer of the same user (it receives them).
// A timer on the main thread asks to run every 2 ms; the longest gap between
// two of its runs, less those 2 ms, is the longest the window would not
// have answered. Goal: at most 50 ms.
//   bench_sync_stalls [--documents N] [--audio-kb N]
#include "SampleLibrary.h"
#include "ThrowAwayServer.h"
#include "model/DocumentCoding.h"
#include "platform/async/RunToEnd.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The longest time between two runs of a timer that asks to run every
// interval, while it is started.
class StallMeter {
public:
    static constexpr int interval = 2;

    StallMeter() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
    }
    void start() {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest stall in milliseconds.
    double stop() {
        m_timer.stop();
        m_worst = std::max(m_worst, m_clock.nsecsElapsed() - m_last);
        return std::max(0.0, m_worst / 1e6 - interval);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

struct Pass {
    double seconds = 0;
    double worstStallMs = 0;
    CloudSync::Counts counts;
    QString problem;
};

Pass firstPass(const QString &data, const CloudAccount &account) {
    MindMapStore store(data);
    CloudSync sync(timerDelayedCalls(), true);
    sync.setAccount(account);
    sync.setStore(&store);
    StallMeter meter;
    QElapsedTimer timer;
    timer.start();
    meter.start();
    Async::runToEnd(sync.syncOnce());
    Pass pass;
    pass.worstStallMs = meter.stop();
    pass.seconds = timer.nsecsElapsed() / 1e9;
    pass.counts = sync.lastCounts();
    pass.problem = sync.problem().value_or(QString());
    return pass;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int documents = 10000;
    int audioKb = 4;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--documents"))
            documents = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--audio-kb"))
            audioKb = args[i + 1].toInt();
    }

    QTemporaryDir work;
    QTemporaryDir runtime;
    usePrivateRuntime(runtime.path());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    UserDefaults::shared().clear();

    ThrowAwayServer server(work.filePath(QStringLiteral("server")));
    if (!server.start())
        return 1;

    const QString first = work.filePath(QStringLiteral("first"));
    QDir().mkpath(first + QStringLiteral("/Quillory/Maps"));
    QDir().mkpath(first + QStringLiteral("/Quillory/Audio"));
    for (int n = 0; n < documents; ++n) {
        MindMapDocument d = sampleDocument(n, 3400);
        QFile f(first + QStringLiteral("/Quillory/Maps/") + DocumentCoding::uuidText(d.id) +
                QStringLiteral(".json"));
        f.open(QIODevice::WriteOnly);
        f.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
        QFile audio(first + QStringLiteral("/Quillory/Audio/") + d.recordings[0].audioFileName);
        audio.open(QIODevice::WriteOnly);
        QByteArray bytes(audioKb * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                              bytes.size() / 4);
        audio.write(bytes);
    }
    const QString role = server.newRole();
    const CloudAccount account{QStringLiteral("quillory"), server.socketService(role)};
    std::printf("%d documents, each with %d KB of audio\n", documents, audioKb);

    int status = 0;
    const auto report = [&](const char *what, const Pass &pass, int expected, bool sent) {
        const int moved = sent ? pass.counts.pushed : pass.counts.pulled;
        std::printf("%s: %.1f s, longest main-thread stall %.1f ms (goal <= 50 ms: %s); %d %s%s\n",
                    what, pass.seconds, pass.worstStallMs,
                    pass.worstStallMs <= 50 ? "met" : "NOT met", moved, sent ? "pushed" : "pulled",
                    pass.problem.isEmpty() ? "" : qPrintable(QStringLiteral(" - ") + pass.problem));
        std::fflush(stdout);
        if (!pass.problem.isEmpty() || moved != expected || pass.worstStallMs > 50)
            status = 1;
    };
    report("first pass, sending", firstPass(first + QStringLiteral("/Quillory"), account),
           documents, true);
    const QString second = work.filePath(QStringLiteral("second/Quillory"));
    QDir().mkpath(second);
    report("first pass of a new computer, receiving", firstPass(second, account), documents, false);
    return status;
}

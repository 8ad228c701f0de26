// Start-up of a store over 1,000 documents (50 nodes, 5 recordings each):
// from construction to loaded lists, against reading the same files' bytes.
// Goal: the start-up under 250 ms.
#include "model/DocumentCoding.h"
#include "store/MindMapStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The title and the update time come from n alone, so document 7 is "Planning session 7" and was
// updated 7 seconds after its creation. The recordings name audio files that are not written here.
MindMapDocument sampleDocument(int n) {
    MindMapDocument d;
    d.title = QStringLiteral("Planning session %1").arg(n);
    d.updatedAt = d.createdAt.addSecs(n);
    for (int i = 0; i < 5; ++i) {
        Recording r;
        r.duration = 90.5 + i;
        r.audioFileName = r.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
        r.transcript =
            QStringLiteral("We went through the plan for the quarter and who does what. ")
                .repeated(10);
        d.recordings.append(r);
    }
    // A tree of 50 nodes in three levels, parents appended before their children. n1 to n5 hang
    // from the root and the rest are dealt out among those five: i = 6 gives 6 % 5 + 1 = 2, so n6
    // is under n2, and n10 is under n1.
    d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
    for (int i = 1; i < 50; ++i)
        d.nodes.append({QStringLiteral("n%1").arg(i),
                        i < 6 ? QStringLiteral("root") : QStringLiteral("n%1").arg(i % 5 + 1),
                        QStringLiteral("Idea %1 about the plan").arg(i)});
    d.note.overview = QStringLiteral("An overview of the session.");
    for (int s = 0; s < 5; ++s)
        d.note.sections.append({QStringLiteral("Section %1").arg(s),
                                QStringList(9, QStringLiteral("A point worth keeping."))});
    // One document in ten is in the trash, 100 of the 1,000, so both of the store's lists have
    // something to load.
    if (n % 10 == 0)
        d.deletedAt = d.updatedAt;
    // An empty list must be set first, as the loop below appends through the optional.
    d.builtRecordingIds = QList<QUuid>{};
    for (const Recording &r : d.recordings)
        d.builtRecordingIds->append(r.id);
    return d;
}

// The least time of the rounds, in milliseconds. Other work on the machine can only add time, so
// the minimum is the steadiest figure.
template <typename F> double bestOf(int rounds, F f) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Quillory"));
    const QString maps = base + QStringLiteral("/Maps");
    QDir().mkpath(maps);
    qint64 total = 0;
    for (int n = 0; n < 1000; ++n) {
        const MindMapDocument d = sampleDocument(n);
        const QByteArray bytes = *DocumentCoding::encode(d, DocumentCoding::Layout::Pretty);
        total += bytes.size();
        QFile f(maps + QLatin1Char('/') + DocumentCoding::uuidText(d.id) + QStringLiteral(".json"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // Being volatile, the sum has to be stored, so the compiler cannot drop it as unused.
    volatile qint64 sink = 0;
    const double read = bestOf(7, [&] {
        const QDir folder(maps);
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::ReadOnly);
            sink = sink + f.readAll().size();
        }
    });
    qsizetype loaded = 0;
    // The timer stops after the lambda returns, so fetching both lists and destroying the store
    // count too. The adding up of both lists makes the printed figure 1,000 when nothing is
    // missing.
    const double startup = bestOf(7, [&] {
        MindMapStore store(base);
        loaded = store.maps().size() + store.trash().size();
    });

    std::printf("1000 documents, %.1f MB (50 nodes, 5 recordings each), %lld loaded\n", total / 1e6,
                (long long)loaded);
    std::printf("reading the files' bytes   %8.1f ms\n", read);
    std::printf("store start-up             %8.1f ms  (%.1fx reading; goal < 250 ms)\n", startup,
                startup / read);
    // The exit status carries the goal, so a script can run this as a check.
    return startup < 250 ? 0 : 1;
}

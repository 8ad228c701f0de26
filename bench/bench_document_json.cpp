// Decode + encode of a large document against a bare JSON parse of the same
// bytes. Goal: the strict decode costs at most twice the bare parse.
#include "model/DocumentCoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <cstdio>

namespace {

MindMapDocument largeDocument() {
    MindMapDocument d;
    d.title = QStringLiteral("Quarterly planning / roadmap");
    for (int i = 0; i < 20; ++i) {
        Recording r;
        r.duration = 61.25 * (i + 1);
        r.audioFileName = r.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
        r.transcript = QStringLiteral("We talked about the launch, the budget and who does what. ")
                           .repeated(40);
        d.recordings.append(r);
    }
    d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
    for (int i = 1; i < 500; ++i) {
        const QString parent = i < 20 ? QStringLiteral("root") : QStringLiteral("n%1").arg(i % 20);
        d.nodes.append({QStringLiteral("n%1").arg(i), parent,
                        QStringLiteral("Idea number %1 about the plan").arg(i)});
    }
    for (int s = 0; s < 10; ++s)
        d.note.sections.append({QStringLiteral("Section %1").arg(s),
                                QStringList(8, QStringLiteral("A point worth keeping in mind."))});
    // The optional needs a list in it before the loop may append through it; dereferencing an
    // empty one is undefined behaviour.
    d.builtRecordingIds = QList<QUuid>{};
    for (const Recording &r : d.recordings)
        d.builtRecordingIds->append(r.id);
    return d;
}

// Returns nanoseconds per call, from the fastest round. If two rounds of 200 calls take 40 ms and
// 36 ms, their averages are 200,000 and 180,000 ns, and the result is 180,000. Taking the minimum
// drops rounds that other work on the machine slowed down.
template <typename F> double bestOf(int rounds, int iterations, F f) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < iterations; ++i)
            f();
        best = std::min(best, double(timer.nsecsElapsed()) / iterations);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Encoded once, outside any timing, so the bare parse and the strict decode read the very same
    // bytes.
    const QByteArray bytes =
        *DocumentCoding::encode(largeDocument(), DocumentCoding::Layout::Pretty);
    const int iterations = 200;
    // Every measured call adds a size to this volatile, so the compiler has to keep the results in
    // use and cannot drop the work.
    volatile qsizetype sink = 0;

    const double parse = bestOf(
        5, iterations, [&] { sink = sink + QJsonDocument::fromJson(bytes).object().size(); });
    const double decode = bestOf(
        5, iterations, [&] { sink = sink + DocumentCoding::decodeDocument(bytes)->nodes.size(); });
    // Decoded ahead of the timing, so the encode figure holds no decoding.
    const auto document = *DocumentCoding::decodeDocument(bytes);
    const double encode = bestOf(5, iterations, [&] {
        sink = sink + DocumentCoding::encode(document, DocumentCoding::Layout::Pretty)->size();
    });

    std::printf("document: %lld bytes, 500 nodes, 20 recordings\n", (long long)bytes.size());
    std::printf("bare QJsonDocument::fromJson  %9.1f us\n", parse / 1000);
    std::printf("strict decode                 %9.1f us  (%.2fx the bare parse; goal <= 2x)\n",
                decode / 1000, decode / parse);
    std::printf("canonical encode (pretty)     %9.1f us  (%.2fx the bare parse)\n", encode / 1000,
                encode / parse);
    // The sum of two separately found best times, not a measured round trip.
    std::printf("decode + encode               %9.1f us  (%.2fx the bare parse)\n",
                (decode + encode) / 1000, (decode + encode) / parse);
    // Only the decode decides the exit status: with a parse of 300 us, a decode of up to 600 us
    // returns 0. The encode is only reported.
    return decode <= 2 * parse ? 0 : 1;
}

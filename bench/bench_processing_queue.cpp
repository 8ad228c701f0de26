// What the processing queue adds to the saves of its jobs: 1,000 documents
// of one recording each, built by a transcriber and a writer that answer at
// once (four stores a job), against the same 4,000 stores made directly.
// Goal: the queue adds under 2 ms per job beyond the saves.
#include "platform/async/Async.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int documentCount = 1000;

// The body never suspends, so the task's own time is close to nothing and the measured time falls
// on the queue and the stores.
QCoro::Task<QString> transcribeAtOnce(QString, ProcessingServices::Progress progress, CancelToken) {
    progress(1.0);
    co_return QStringLiteral("We agreed on the plan and the dates.");
}

// Fills both writer slots in queueRun, so a job gets the same note whichever of the two is called.
QCoro::Task<GeneratedNote> writeAtOnce(MindMapDocument document, CancelToken) {
    GeneratedNote note;
    note.title = QStringLiteral("Plan");
    // value(0) gives a default Recording when the list is empty, where indexing would be out of
    // range.
    note.note.overview = document.recordings.value(0).transcript;
    note.nodes = {MapNode{QStringLiteral("root"), std::nullopt, note.title}};
    co_return note;
}

QList<MindMapDocument> documents() {
    QList<MindMapDocument> result;
    for (int i = 0; i < documentCount; ++i) {
        MindMapDocument d;
        Recording r;
        // The name comes from the recording's id, so it differs per document. No audio file is
        // written here; transcribeAtOnce returns a constant text.
        r.audioFileName = r.id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
        r.duration = 60;
        d.recordings = {r};
        result.append(d);
    }
    return result;
}

double queueRun(CloudSync &sync) {
    QTemporaryDir dir;
    MindMapStore store(dir.path());
    sync.setStore(&store);
    ProcessingServices services;
    services.transcribe = transcribeAtOnce;
    services.writeWithClaude = writeAtOnce;
    services.writeOnDevice = writeAtOnce;
    store.processing()->setProcessingServices(services);
    const QList<MindMapDocument> all = documents();
    // Saved before the timer starts, so these first saves stay out of the result, as in directRun.
    for (const MindMapDocument &d : all)
        store.save(d);

    QEventLoop loop;
    // Connected before the first enqueue so that no worker change is missed. quit() only acts on a
    // running loop, so the worker has to outlast the enqueue calls below.
    QObject::connect(store.processing(), &ProcessingQueue::workerChanged, &loop, [&] {
        if (!store.processing()->hasWorker())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    for (const MindMapDocument &d : all)
        store.processing()->enqueue(d.id);
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

double directRun(CloudSync &sync) {
    QTemporaryDir dir;
    MindMapStore store(dir.path());
    sync.setStore(&store);
    QList<MindMapDocument> all = documents();
    for (const MindMapDocument &d : all)
        store.save(d);

    QElapsedTimer timer;
    timer.start();
    // Taken by reference because each store builds on the edits before it: state, transcript,
    // state, then the note with the idle state. That makes the four stores per document that main
    // counts.
    for (MindMapDocument &d : all) {
        d.state = ProcessingState::transcribing();
        store.saveAndReport(d);
        d.recordings[0].transcript = QStringLiteral("We agreed on the plan and the dates.");
        store.saveAndReport(d);
        d.state = ProcessingState::summarizing();
        store.saveAndReport(d);
        d.title = QStringLiteral("Plan");
        d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, d.title}};
        d.state = ProcessingState::idle();
        store.saveAndReport(d);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // The scheduler drops the function it is given and returns null, so work that sync delays
    // through it never runs during the timing.
    CloudSync sync([](std::chrono::milliseconds,
                      std::function<void()>) { return std::unique_ptr<DelayedCall>(); },
                   false);
    // Starts above any real time, so the first round replaces it. The fastest of three rounds is
    // kept, which leaves out rounds slowed by other load.
    double best = 1e18, bestDirect = 1e18;
    for (int round = 0; round < 3; ++round) {
        best = std::min(best, queueRun(sync));
        bestDirect = std::min(bestDirect, directRun(sync));
    }
    const int stores = documentCount * 4;
    std::printf("queue:  %d jobs, %d stores in %.1f ms (%.0f stores/s)\n", documentCount, stores,
                best, stores / (best / 1000));
    std::printf("direct: %d stores in %.1f ms (%.0f stores/s)\n", stores, bestDirect,
                stores / (bestDirect / 1000));
    // With 3,000 ms queued and 2,000 ms direct this is 1,000 / 1,000 = 1 ms, which meets the goal.
    // It turns negative if the direct run was slower.
    const double perJob = (best - bestDirect) / documentCount;
    std::printf("queue overhead: %.3f ms per job (goal < 2 ms): %s\n", perJob,
                perJob < 2 ? "met" : "missed");
    // A missed goal shows only in the printed text, not in the exit code.
    return 0;
}

/*
 * Runs the processing queue over the documents that need it and waits for it to finish, printing
 * each state change on the way. The ids are collected once at the start; they decide what is
 * queued, what is watched and what is judged at the end. The store's signals drive the printing
 * and the queue's signal ends the event loop. Both are connected before the first document is
 * queued, so early changes are not missed.
 */
#include "DataFolderAccess.h"
#include "TerminalText.h"
#include "Verb.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "store/DocumentListModel.h"
#include "store/MindMapStore.h"

#include <QEventLoop>
#include <QHash>

namespace {

// A document the queue has work for: material not yet built, or a failure
// to retry.
bool needsProcessing(const MindMapDocument &document) {
    // A failed document qualifies even with nothing unbuilt.
    return document.state.isFailed() || !document.unbuiltRecordings().isEmpty();
}

void printState(const MindMapDocument &d, QTextStream &out) {
    // Fields are separated by tabs; a failed document has a fourth one, its message.
    out << DocumentCoding::uuidText(d.id) << '\t' << stateName(d.state) << '\t'
        << terminalText(d.title);
    if (d.state.isFailed())
        out << '\t' << terminalText(d.state.message());
    out << Qt::endl;
}

int process(const std::optional<QString> &engine, QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        if (engine) {
            // The choice holds for this run only; the user's setting stays.
            ProcessingServices services = store.processing()->processingServices();
            // Both writers are set to the same one, so whichever the user's setting picks, the
            // chosen engine does the writing. Changing just one would leave the result to that
            // setting.
            if (*engine == QLatin1String("claude"))
                services.writeOnDevice = services.writeWithClaude;
            else
                services.writeWithClaude = services.writeOnDevice;
            store.processing()->setProcessingServices(std::move(services));
        }
        // ids keeps the store's order. states holds the last state seen for each document,
        // starting with the one before processing.
        QList<QUuid> ids;
        QHash<QUuid, ProcessingState> states;
        for (const MindMapDocument &d : store.maps()) {
            if (!needsProcessing(d))
                continue;
            ids.append(d.id);
            states.insert(d.id, d.state);
        }
        if (ids.isEmpty()) {
            out << "nothing to process" << Qt::endl;
            return 0;
        }
        // The signal does not say which document changed, so each is compared with its last seen
        // state. Without storing the new one, every later signal would print it again.
        QObject::connect(&store, &MindMapStore::mapsChanged, &store, [&] {
            for (const QUuid &id : ids) {
                const auto d = store.findMap(id);
                if (d && states.value(id) != d->state) {
                    states.insert(id, d->state);
                    printState(*d, out);
                }
            }
        });
        QEventLoop loop;
        // The signal alone does not mean the end: the loop goes on as long as the queue still has
        // a worker.
        QObject::connect(store.processing(), &ProcessingQueue::workerChanged, &loop, [&] {
            if (!store.processing()->hasWorker())
                loop.quit();
        });
        for (const QUuid &id : ids)
            store.processing()->enqueue(id);
        loop.exec();

        // A step that could not be written leaves the document as it was on
        // disk, with no state change to print: the reason is all there is.
        int status = 0;
        // A save problem fails the run but does not cut it short; the documents are still reported
        // one by one below.
        if (!store.saveProblem().isEmpty()) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            status = 1;
        }
        for (const QUuid &id : ids) {
            const auto d = store.findMap(id);
            // Idle alone is not enough: an idle document with unbuilt recordings was not built,
            // and makes the exit status 1 too.
            if (d && d->state == ProcessingState::idle() && d->unbuiltRecordings().isEmpty())
                continue;
            status = 1;
            err << DocumentCoding::uuidText(id) << ": ";
            if (!d)
                err << "no longer outside the Trash";
            else if (d->state.isFailed())
                err << terminalText(d->state.message());
            else
                err << "not built (" << stateName(d->state) << ")";
            err << Qt::endl;
        }
        return status;
    });
}

int run(const QStringList &args, QTextStream &out, QTextStream &err) {
    std::optional<QString> engine;
    // Only these two names may pass, because process() compares with claude alone and takes any
    // other text for the on-device engine.
    if (args.size() == 2 && args[0] == QLatin1String("--engine") &&
        (args[1] == QLatin1String("apple") || args[1] == QLatin1String("claude")))
        engine = args[1];
    else if (!args.isEmpty()) {
        err << "usage: quillory-tool process [--engine apple|claude]" << Qt::endl;
        return 2;
    }
    return process(engine, out, err);
}

} // namespace

Verb processVerb() {
    return {"process",
            "process [--engine apple|claude]\n"
            "                          build every document with unbuilt material or a\n"
            "                          failure, printing each state change (id, state,\n"
            "                          title, a failure's message); the engine defaults\n"
            "                          to the user's choice. Exit 1 unless all end idle",
            run};
}

#include "DataFolderAccess.h"
#include "TerminalText.h"
#include "Verb.h"
#include "model/DocumentCoding.h"
#include "platform/audio/AudioDuration.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"

#include <QEventLoop>

#include <cmath>

namespace {

// Measured on the spot, so the import ends without a turn of the event
// loop: the queue's worker never gets to start, and `process` builds the
// document later.
QCoro::Task<double> durationNow(QString path) {
    const auto seconds = AudioDuration::probe(path);
    const bool readable = seconds && std::isfinite(*seconds);
    co_return readable ? *seconds : 0.0;
}

int importFiles(const QStringList &paths, QTextStream &out, QTextStream &err) {
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        ProcessingServices services = store.processing()->processingServices();
        services.measureDuration = durationNow;
        store.processing()->setProcessingServices(std::move(services));

        std::optional<QUuid> id;
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            auto importing = store.imports()->importFiles(paths);
            id = co_await std::move(importing);
            done = true;
        };
        auto task = run();
        Q_ASSERT(done);
        // A file that could not be filed ends the import: nothing after it
        // was copied, so the whole import counts as failed.
        if (!store.saveProblem().isEmpty()) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        if (!id) {
            const QString failure = store.imports()->importFailure();
            err << "no file could be copied";
            if (!failure.isEmpty())
                err << ": " << terminalText(failure);
            err << Qt::endl;
            return 1;
        }
        const MindMapDocument document = *store.findMap(*id);
        out << DocumentCoding::uuidText(*id) << '\t' << terminalText(document.title) << Qt::endl;
        for (const Recording &r : document.recordings)
            out << r.audioFileName << '\t' << r.duration << Qt::endl;
        return 0;
    });
}

} // namespace

Verb importVerb() {
    return {"import",
            "import FILE...            copy audio or movie files into one new document and\n"
            "                          print its id and title, then each copy's name and\n"
            "                          duration (`process` builds it)",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args.isEmpty()) {
                    err << "usage: quillory-tool import FILE..." << Qt::endl;
                    return 2;
                }
                return importFiles(args, out, err);
            }};
}

/*
 * Files one typed note through the store's import queue and prints the id it gets back. The
 * arguments are checked before the data folder is locked, so a bad command line ends with 2
 * without loading a store, while failures under the lock end with 1.
 */
#include "DataFolderAccess.h"
#include "Verb.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"

namespace {

int run(const QStringList &args, QTextStream &out, QTextStream &err) {
    std::optional<QUuid> into;
    if (args.size() == 3 && args[1] == QLatin1String("--into")) {
        into = QUuid::fromString(args[2]);
        // QUuid::fromString gives the null id for text it cannot parse, so malformed text and the
        // all-zero id are both refused here.
        if (into->isNull()) {
            err << args[2] << ": not a document id" << Qt::endl;
            return 2;
        }
    } else if (args.size() != 1) {
        err << "usage: quillory-tool add-text TEXT [--into ID]" << Qt::endl;
        return 2;
    }
    return withDataFolderLocked(err, [&] {
        MindMapStore store(DataFolder::path());
        reportToSync(store);
        // Queued, but this process ends before the worker's first turn;
        // `process` builds it.
        const auto id = store.imports()->addText(args[0], into);
        // Tested before the plain missing id, or a failed save would be reported as blank text.
        if (!id && !store.saveProblem().isEmpty()) {
            err << "cannot save: " << store.saveProblemSystemReason() << Qt::endl;
            return 1;
        }
        if (!id) {
            err << (into ? "blank text, or no such document outside the Trash" : "blank text")
                << Qt::endl;
            return 1;
        }
        out << DocumentCoding::uuidText(*id) << Qt::endl;
        return 0;
    });
}

} // namespace

Verb addTextVerb() {
    return {"add-text",
            "add-text TEXT [--into ID] file a typed note into a live document or a new one\n"
            "                          and print its id (`process` builds it)",
            run};
}

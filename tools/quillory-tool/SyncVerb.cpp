/*
 * Runs one cloud sync pass over the mind map store and turns its outcome into an exit status.
 * Arguments are refused with 2 before anything is opened. The rest runs inside
 * withDataFolderLocked: the store is opened, handed to the shared CloudSync, and syncOnce is run
 * to its end. Only then are problem() and lastCounts() read, because the result is taken from them
 * and not from the call.
 */
#include "DataFolderAccess.h"
#include "Verb.h"
#include "platform/async/RunToEnd.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

namespace {

QString counts(const CloudSync::Counts &c) {
    return QStringLiteral("%1 pulled, %2 pushed, %3 deleted")
        .arg(c.pulled)
        .arg(c.pushed)
        .arg(c.deleted);
}

} // namespace

Verb syncVerb() {
    return {"sync",
            "sync    one sync pass with the cloud database (connection service \"quillory\"),\n"
            "        whatever the switch says; prints \"synced\" with the documents pulled,\n"
            "        pushed and deleted, or the problem on standard error and exits 1",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (!args.isEmpty()) {
                    err << "usage: quillory-tool sync" << Qt::endl;
                    return 2;
                }
                return withDataFolderLocked(err, [&] {
                    CloudSync &sync = CloudSync::shared();
                    MindMapStore store(DataFolder::path());
                    sync.setStore(&store);
                    if (!sync.isAvailable()) {
                        err << "Cloud sync isn't available in this copy of Quillory." << Qt::endl;
                        return 1;
                    }
                    Async::runToEnd(sync.syncOnce());
                    if (const auto problem = sync.problem()) {
                        // The counts go out with the problem too, so a failed pass still shows
                        // what CloudSync last counted.
                        err << *problem << " (" << counts(sync.lastCounts()) << ")" << Qt::endl;
                        return 1;
                    }
                    out << "synced (" << counts(sync.lastCounts()) << ")" << Qt::endl;
                    return 0;
                });
            }};
}

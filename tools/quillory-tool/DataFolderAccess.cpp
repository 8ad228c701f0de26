/*
 * Runs work under the data folder's lock and connects a store to sync; the lock object outlives
 * body and any store local to it.
 */
#include "DataFolderAccess.h"

#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

int withDataFolderLocked(QTextStream &err, const std::function<int()> &body) {
    DataFolderLock lock(DataFolder::path());
    if (!lock.tryLock()) {
        err << lock.failureMessage() << Qt::endl;
        return 1;
    }
    return body();
}

void reportToSync(MindMapStore &store) {
    CloudSync::shared().setStore(&store);
}

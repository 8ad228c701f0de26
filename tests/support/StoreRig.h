#pragma once

#include "ManualClock.h"
#include "ScriptedServices.h"
#include "store/MindMapStore.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

// A store on a fresh temporary data folder, with a sync engine on a clock of
// the test's own (its `requested` count tells how often a document was
// stored) and scripted processing services in place of the real ones.
struct StoreRig {
    // The store's data folder is subfolder inside the temporary folder (the
    // temporary folder itself when empty).
    explicit StoreRig(const QString &subfolder = QString()) {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        sync = std::make_unique<CloudSync>(clock->factory(), true);
        fake = std::make_unique<ScriptedServices>();
        store = std::make_unique<MindMapStore>(subfolder.isEmpty() ? dir->path()
                                                                   : dir->filePath(subfolder));
        sync->setStore(store.get());
        store->processing()->setProcessingServices(fake->services());
    }

    ~StoreRig() {
        // The store goes first and its cancelled work winds down before the
        // services it was using are gone.
        store.reset();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<CloudSync> sync;
    std::unique_ptr<ScriptedServices> fake;
    std::unique_ptr<MindMapStore> store;
};

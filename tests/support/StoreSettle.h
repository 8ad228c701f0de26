#pragma once

#include "platform/async/RunToEnd.h"
#include "store/MindMapStore.h"

// Waits until every change of many documents asked of the store so far is
// written and filed (or undone): they run on workers, so a test that reads
// the lists or the files after one waits for it first.
inline void settle(MindMapStore &store) {
    Async::runToEnd(store.batchesSettled());
}

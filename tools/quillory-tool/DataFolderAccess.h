#pragma once

#include <QTextStream>

#include <functional>

class MindMapStore;

// Runs body while this process holds the data folder's lock, so the tool
// never loads (and repairs, and prunes) a folder a running app is using.
// Returns body's status, or 1 with the reason on err when the folder is taken.
int withDataFolderLocked(QTextStream &err, const std::function<int()> &body);

// The shared sync engine listens to the store, as it does to the app's: what
// the tool stores asks for a pass, and a purged Trash queues its deletions.
void reportToSync(MindMapStore &store);

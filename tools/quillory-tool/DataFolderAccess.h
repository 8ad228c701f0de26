#pragma once

#include <QTextStream>

#include <functional>

// Runs body while this process holds the data folder's lock, so the tool
// never loads (and repairs, and prunes) a folder a running app is using.
// Returns body's status, or 1 with the reason on err when the folder is taken.
int withDataFolderLocked(QTextStream &err, const std::function<int()> &body);

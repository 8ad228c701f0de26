#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Writes and removes many files as one change, for work that changes many
// documents at once. Blocking: call it on a worker thread. The contents are
// made and written on several threads at once.
namespace FileBatch {

struct Write {
    QString path;
    // The file's bytes, made on a worker just before they are written;
    // nothing when they cannot be made. It must own everything it reads.
    std::function<std::optional<QByteArray>()> content;
};

struct Problem {
    // Which write failed.
    qsizetype index = -1;
    // The system's error number; 0 when the content could not be made.
    int errorNumber = 0;
};

// Writes every file durably (as DurableFile does) so that, short of a crash
// in the middle, either every file has its new content or every file keeps
// its old one (a file that was not there stays absent). Each file's new
// content is flushed to disk before any file is replaced, and a folder
// entry is flushed once for the whole batch. Nothing when all were written;
// otherwise the first write that failed, in the writes' order.
std::optional<Problem> writeAll(const QList<Write> &writes);

// For each group, removes its first `required` files in order, stopping at
// the first that cannot be removed, and once those are gone the others (a
// link itself, never what it points to); a missing file counts as removed.
// The result holds, for each group, the system's reason for the first file
// that could not be removed (empty when none), and whether every required
// file is gone.
struct Group {
    QStringList files;
    qsizetype required = 1;
};
struct Removal {
    bool removed = false;
    QString reason;
};
QList<Removal> removeGroups(const QList<Group> &groups);

} // namespace FileBatch

#include "platform/files/FileBatch.h"

#include "platform/files/DurableFile.h"
#include "platform/files/ParentFolder.h"
#include "platform/files/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Staged {
    int folder = -1;      // the target's folder, opened without following a link
    QByteArray name;      // the target's name in it
    QByteArray temporary; // the new content, until it replaces the target
    QByteArray backup;    // a second name of the old content; empty when none
    int errorNumber = 0;
    bool contentMade = true;
};

// The new content under a temporary name beside the target (the name the
// durable writer uses, so that a crash's leftovers are known as such),
// flushed to disk.
void stage(const FileBatch::Write &write, Staged &staged) {
    const std::optional<QByteArray> content = write.content();
    if (!content) {
        staged.contentMade = false;
        return;
    }
    QByteArray name;
    const int fd = DurableFile::createTemporary(staged.folder, staged.name, &name);
    if (fd < 0) {
        staged.errorNumber = errno;
        return;
    }
    const bool ok = ::fchmod(fd, DurableFile::modeFor(staged.folder, staged.name)) == 0 &&
                    DurableFile::writeFully(fd, *content) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        staged.errorNumber = ok ? errno : error;
        ::unlinkat(staged.folder, name.constData(), 0);
        return;
    }
    staged.temporary = name;
}

// A second name for the target's present content, of the temporary kind;
// true when there is nothing to keep.
bool keepOld(Staged &staged) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, 'x');
        for (char &c : suffix)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
        const QByteArray name = '.' + staged.name + '.' + suffix + ".tmp";
        // A link in the target's place is kept as the link, never followed.
        if (::linkat(staged.folder, staged.name.constData(), staged.folder, name.constData(), 0) ==
            0) {
            staged.backup = name;
            return true;
        }
        if (errno == ENOENT)
            return true;
        if (errno != EEXIST) {
            staged.errorNumber = errno;
            return false;
        }
    }
    staged.errorNumber = EEXIST;
    return false;
}

// Runs work(i) for every index on the pool's threads, this one waiting.
template <typename F> void eachAtOnce(qsizetype count, F work) {
    QList<qsizetype> indexes(count);
    std::iota(indexes.begin(), indexes.end(), 0);
    // The caller is usually a pooled thread: it hands its place over while
    // it only waits, or a pool of one would wait for itself.
    QThreadPool *pool = QThreadPool::globalInstance();
    const QCoreApplication *app = QCoreApplication::instance();
    const bool pooled = app && QThread::currentThread() != app->thread();
    if (pooled)
        pool->releaseThread();
    QtConcurrent::blockingMap(indexes, [&](qsizetype i) { work(i); });
    if (pooled)
        pool->reserveThread();
}

} // namespace

namespace FileBatch {

std::optional<Problem> writeAll(const QList<Write> &writes) {
    QList<Staged> staged(writes.size());
    // Each folder is opened once, here: a batch of thousands of files in one
    // folder holds one descriptor, not one per file.
    QHash<QString, int> folders;
    const auto closeFolders = [&] {
        for (const int fd : std::as_const(folders)) {
            if (fd >= 0)
                ::close(fd);
        }
    };
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const QFileInfo info(writes.at(i).path);
        const QString folder = info.absolutePath();
        auto at = folders.constFind(folder);
        if (at == folders.cend())
            at = folders.insert(folder, ParentFolder::open(folder, &staged[i].errorNumber));
        staged[i].folder = *at;
        staged[i].name = QFile::encodeName(info.fileName());
        if (staged[i].folder < 0) {
            if (staged[i].errorNumber == ELOOP)
                ParentFolder::logSkippedLink(folder, "a folder of ours");
            if (staged[i].errorNumber == 0)
                staged[i].errorNumber = ENOTDIR;
            closeFolders();
            return Problem{i, staged[i].errorNumber};
        }
    }
    std::atomic<bool> failed{false};
    eachAtOnce(writes.size(), [&](qsizetype i) {
        // After one failure the batch is lost: the rest is not written.
        if (failed)
            return;
        stage(writes.at(i), staged[i]);
        if (staged[i].temporary.isEmpty())
            failed = true;
    });
    const auto firstProblem = [&]() -> std::optional<Problem> {
        for (qsizetype i = 0; i < staged.size(); ++i) {
            if (!staged.at(i).contentMade || staged.at(i).errorNumber != 0)
                return Problem{i, staged.at(i).errorNumber};
        }
        return std::nullopt;
    };
    const auto dropStaged = [&] {
        for (const Staged &s : std::as_const(staged)) {
            if (!s.temporary.isEmpty())
                ::unlinkat(s.folder, s.temporary.constData(), 0);
            if (!s.backup.isEmpty())
                ::unlinkat(s.folder, s.backup.constData(), 0);
        }
        closeFolders();
    };
    if (failed) {
        const std::optional<Problem> problem = firstProblem();
        dropStaged();
        return problem;
    }
    for (Staged &s : staged) {
        if (!keepOld(s)) {
            const std::optional<Problem> problem = firstProblem();
            dropStaged();
            return problem;
        }
    }
    for (qsizetype i = 0; i < staged.size(); ++i) {
        Staged &s = staged[i];
        if (::renameat(s.folder, s.temporary.constData(), s.folder, s.name.constData()) == 0) {
            s.temporary.clear();
            continue;
        }
        s.errorNumber = errno;
        // The files replaced so far get their old content back, and those
        // that were not there go again.
        for (qsizetype j = 0; j < i; ++j) {
            Staged &done = staged[j];
            if (done.backup.isEmpty())
                ::unlinkat(done.folder, done.name.constData(), 0);
            else if (::renameat(done.folder, done.backup.constData(), done.folder,
                                done.name.constData()) == 0)
                done.backup.clear();
        }
        dropStaged();
        return Problem{i, s.errorNumber};
    }
    for (const Staged &s : std::as_const(staged)) {
        if (!s.backup.isEmpty())
            ::unlinkat(s.folder, s.backup.constData(), 0);
    }
    // The renames survive a power cut once their folders are flushed.
    for (const int fd : std::as_const(folders))
        ::fsync(fd);
    closeFolders();
    return std::nullopt;
}

QList<Removal> removeGroups(const QList<Group> &groups) {
    QList<Removal> removals(groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const Group &group = groups.at(i);
        Removal &removal = removals[i];
        removal.removed = true;
        for (qsizetype p = 0; p < group.files.size(); ++p) {
            QString reason;
            if (RegularFile::remove(group.files.at(p), &reason))
                continue;
            if (removal.reason.isEmpty())
                removal.reason = reason;
            if (p < group.required) {
                removal.removed = false;
                break;
            }
        }
    }
    return removals;
}

} // namespace FileBatch

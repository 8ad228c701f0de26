#include "platform/files/FileBatch.h"

#include "platform/files/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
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
    QByteArray target;
    QByteArray temporary; // the new content, until it replaces the target
    QByteArray backup;    // a second name of the old content; empty when none
    int errorNumber = 0;
    bool contentMade = true;
};

bool writeFully(int fd, const QByteArray &data) {
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The new content under a temporary name beside the target (the name the
// durable writer uses, so that a crash's leftovers are known as such),
// flushed to disk.
void stage(const FileBatch::Write &write, Staged &staged) {
    const QFileInfo info(write.path);
    staged.target = QFile::encodeName(info.absoluteFilePath());
    const std::optional<QByteArray> content = write.content();
    if (!content) {
        staged.contentMade = false;
        return;
    }
    QByteArray name = QFile::encodeName(info.absolutePath()) + "/." +
                      QFile::encodeName(info.fileName()) + ".XXXXXX.tmp";
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        staged.errorNumber = errno;
        return;
    }
    struct stat existing {};
    const mode_t mode =
        ::stat(staged.target.constData(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    const bool ok = ::fchmod(fd, mode) == 0 && writeFully(fd, *content) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        staged.errorNumber = ok ? errno : error;
        ::unlink(name.constData());
        return;
    }
    staged.temporary = name;
}

// A second name for the target's present content, of the temporary kind;
// true when there is nothing to keep.
bool keepOld(Staged &staged) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = staged.target.lastIndexOf('/');
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, 'x');
        for (char &c : suffix)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
        const QByteArray name = staged.target.left(slash + 1) + '.' + staged.target.mid(slash + 1) +
                                '.' + suffix + ".tmp";
        if (::link(staged.target.constData(), name.constData()) == 0) {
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

void syncFolder(const QByteArray &folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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
                ::unlink(s.temporary.constData());
            if (!s.backup.isEmpty())
                ::unlink(s.backup.constData());
        }
    };
    if (failed) {
        dropStaged();
        return firstProblem();
    }
    for (Staged &s : staged) {
        if (!keepOld(s)) {
            dropStaged();
            return firstProblem();
        }
    }
    for (qsizetype i = 0; i < staged.size(); ++i) {
        Staged &s = staged[i];
        if (::rename(s.temporary.constData(), s.target.constData()) == 0) {
            s.temporary.clear();
            continue;
        }
        s.errorNumber = errno;
        // The files replaced so far get their old content back, and those
        // that were not there go again.
        for (qsizetype j = 0; j < i; ++j) {
            Staged &done = staged[j];
            if (done.backup.isEmpty())
                ::unlink(done.target.constData());
            else if (::rename(done.backup.constData(), done.target.constData()) == 0)
                done.backup.clear();
        }
        dropStaged();
        return Problem{i, s.errorNumber};
    }
    QSet<QByteArray> folders;
    for (const Staged &s : std::as_const(staged)) {
        if (!s.backup.isEmpty())
            ::unlink(s.backup.constData());
        folders.insert(s.target.left(s.target.lastIndexOf('/')));
    }
    // The renames survive a power cut once their folders are flushed.
    for (const QByteArray &folder : std::as_const(folders))
        syncFolder(folder);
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

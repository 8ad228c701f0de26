#include "platform/files/RegularFile.h"

#include "platform/files/ParentFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// The entry itself, never what a link points to; false when it (or its
// folder) cannot be looked at, with errno set.
bool statEntry(const ParentFolder &at, struct stat *info) {
    if (at.fd() < 0) {
        errno = at.error();
        return false;
    }
    return ::fstatat(at.fd(), at.name(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool isRegular(const ParentFolder &at) {
    struct stat info {};
    if (!statEntry(at, &info))
        return false;
    if (S_ISLNK(info.st_mode))
        ParentFolder::logSkippedLink(at.path(), "a file");
    return S_ISREG(info.st_mode);
}

// fd when it is a regular file, else -1 with errno set (and fd closed).
int keepIfRegular(int fd, const QString &path) {
    if (fd < 0) {
        if (errno == ELOOP)
            ParentFolder::logSkippedLink(path, "a file");
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

int openAt(const ParentFolder &at, int flags, mode_t mode = 0) {
    if (at.fd() < 0) {
        errno = at.error();
        return -1;
    }
    return ::openat(at.fd(), at.name(), flags, mode);
}

std::optional<QByteArray> readAll(int fd) {
    struct stat info {};
    QByteArray data;
    if (::fstat(fd, &info) == 0)
        data.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, qsizetype(n));
    }
    ::close(fd);
    return data;
}

bool fail(QString *reason, int error) {
    if (reason)
        *reason = reasonText(error);
    return false;
}

} // namespace

bool exists(const QString &path) {
    return isRegular(ParentFolder(path));
}

bool isLinked(const QString &path) {
    const ParentFolder at(path);
    struct stat info {};
    if (at.fd() < 0)
        return at.error() == ELOOP;
    return statEntry(at, &info) && S_ISLNK(info.st_mode);
}

qint64 size(const QString &path) {
    const ParentFolder at(path);
    struct stat info {};
    return statEntry(at, &info) && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

std::optional<QByteArray> read(const QString &path) {
    const ParentFolder at(path);
    const int fd = keepIfRegular(openAt(at, readFlags), path);
    if (fd < 0)
        return std::nullopt;
    return readAll(fd);
}

std::optional<QByteArray> readAt(int folderFd, const QByteArray &name) {
    // The name goes to the system from a buffer each thread keeps. A new
    // one often lies on a page just added to the heap, and on a virtual
    // machine the kernel's first read of a page the program has just written
    // costs as much as a page fault: with 10,000 documents read at start-up,
    // up to a third of the reading went to copying their names.
    thread_local std::string buffer;
    buffer.assign(name.constData(), size_t(name.size()));
    const int fd = ::openat(folderFd, buffer.c_str(), readFlags);
    if (fd < 0 && errno == ELOOP)
        ParentFolder::logSkippedLink(QFile::decodeName(name), "a file");
    struct stat info {};
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return readAll(fd);
}

int openForReading(const QString &path, int *error) {
    const ParentFolder at(path);
    const int fd = keepIfRegular(openAt(at, readFlags), path);
    if (fd < 0 && error)
        *error = errno;
    return fd;
}

int openForWriting(const QString &path, int *error) {
    const ParentFolder at(path);
    // Not emptied on opening: only once it is known to be a regular file.
    int fd = keepIfRegular(
        openAt(at, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600),
        path);
    if (fd >= 0 &&
        (::ftruncate(fd, 0) != 0 || ::fchmod(fd, 0600) != 0 || ::fcntl(fd, F_SETFL, 0) != 0)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = -1;
    }
    if (fd < 0 && error)
        *error = errno;
    return fd;
}

bool remove(const QString &path, QString *reason) {
    const ParentFolder at(path);
    if (at.fd() < 0)
        return at.error() == ENOENT || fail(reason, at.error());
    if (::unlinkat(at.fd(), at.name(), 0) == 0 || errno == ENOENT)
        return true;
    return fail(reason, errno);
}

bool rename(const QString &from, const QString &to, QString *reason) {
    const ParentFolder source(from);
    const ParentFolder target(to);
    if (source.fd() < 0)
        return fail(reason, source.error());
    if (target.fd() < 0)
        return fail(reason, target.error());
    if (::renameat(source.fd(), source.name(), target.fd(), target.name()) != 0)
        return fail(reason, errno);
    return true;
}

bool moveToTrash(const QString &path) {
    // Checked through its folder first; the Trash itself is the system's.
    return exists(path) && QFile::moveToTrash(path);
}

bool link(const QString &existing, const QString &newPath) {
    const ParentFolder source(existing);
    const ParentFolder target(newPath);
    // linkat without AT_SYMLINK_FOLLOW names the entry itself, and only a
    // regular file gets a second name.
    return isRegular(source) && target.fd() >= 0 &&
           ::linkat(source.fd(), source.name(), target.fd(), target.name(), 0) == 0;
}

int createNew(const QString &target, int *error) {
    const ParentFolder at(target);
    const int fd = openAt(at, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && error)
        *error = errno;
    return fd;
}

bool copyToNew(const QString &source, const QString &target, QString *reason) {
    int error = 0;
    const int in = openForReading(source, &error);
    if (in < 0)
        return fail(reason, error);
    const int out = createNew(target, &error);
    if (out < 0) {
        ::close(in);
        return fail(reason, error);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                error = w < 0 ? errno : EIO;
            else
                done += w;
        }
        if (error)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && !error)
        error = errno;
    if (error) {
        remove(target);
        return fail(reason, error);
    }
    return true;
}

bool makePrivate(const QString &path) {
    const ParentFolder at(path);
    struct stat info {};
    if (!statEntry(at, &info) || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & 0077) == 0 ||
           ::fchmodat(at.fd(), at.name(), info.st_mode & 0700, 0) == 0;
}

int linkCount(const QString &path) {
    const ParentFolder at(path);
    struct stat info {};
    return statEntry(at, &info) && S_ISREG(info.st_mode) ? int(info.st_nlink) : 0;
}

QString reasonText(int error) {
    // Our opens follow no link, so this is a link where a file or folder of
    // ours should be, not a loop.
    if (error == ELOOP)
        return QStringLiteral("A link stands where Quillory keeps its files, and Quillory "
                              "doesn\u2019t follow links out of its data folder");
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace RegularFile

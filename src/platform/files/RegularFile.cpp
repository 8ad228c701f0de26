#include "platform/files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

bool statEntry(const QString &path, struct stat *info) {
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

} // namespace

bool exists(const QString &path) {
    struct stat info {};
    return statEntry(path, &info) && S_ISREG(info.st_mode);
}

qint64 size(const QString &path) {
    struct stat info {};
    return statEntry(path, &info) && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

std::optional<QByteArray> read(const QString &path) {
    // The name goes to the system from a buffer each thread keeps. A new
    // one often lies on a page just added to the heap, and on a virtual
    // machine the kernel's first read of a page the program has just written
    // costs as much as a page fault: with 10,000 documents read at start-up,
    // up to a third of the reading went to copying their names.
    thread_local std::string name;
    const QByteArray encoded = QFile::encodeName(path);
    name.assign(encoded.constData(), size_t(encoded.size()));
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray data;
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

bool remove(const QString &path, QString *reason) {
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    if (reason)
        *reason = reasonText(errno);
    return false;
}

bool moveToTrash(const QString &path) {
    return exists(path) && QFile::moveToTrash(path);
}

bool link(const QString &existing, const QString &newPath) {
    return exists(existing) && ::link(QFile::encodeName(existing).constData(),
                                      QFile::encodeName(newPath).constData()) == 0;
}

bool copyToNew(const QString &source, const QString &target, QString *reason) {
    auto fail = [&](int error) {
        if (reason)
            *reason = reasonText(error);
        return false;
    };
    const int in = ::open(QFile::encodeName(source).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return fail(errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return fail(EINVAL);
    }
    const QByteArray targetPath = QFile::encodeName(target);
    const int out = ::open(targetPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return fail(error);
    }
    int error = 0;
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
        ::unlink(targetPath.constData());
        return fail(error);
    }
    return true;
}

int linkCount(const QString &path) {
    struct stat info {};
    return statEntry(path, &info) && S_ISREG(info.st_mode) ? int(info.st_nlink) : 0;
}

QString reasonText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace RegularFile

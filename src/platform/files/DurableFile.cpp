#include "platform/files/DurableFile.h"

#include "platform/files/ParentFolder.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString *error, int *errorNumber, const QString &what) {
    const int number = errno;
    if (error)
        *error = what + QStringLiteral(": ") + RegularFile::reasonText(number);
    if (errorNumber)
        *errorNumber = number;
    return false;
}

} // namespace

namespace DurableFile {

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

// ".NAME.XXXXXX.tmp" in the folder, made new (never through a link); -1 with
// errno set when none could be made.
int createTemporary(int folder, const QByteArray &name, QByteArray *temporary) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, 'X');
        for (char &c : suffix)
            c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        *temporary = '.' + name + '.' + suffix + ".tmp";
        const int fd = ::openat(folder, temporary->constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write(const QString &path, const QByteArray &data, QString *error, int *errorNumber) {
    // Through the folder, which must be no link: the temporary file, the
    // rename and the flush all stay in it.
    const ParentFolder at(QFileInfo(path).absoluteFilePath());
    if (at.fd() < 0) {
        errno = at.error();
        return fail(error, errorNumber, QStringLiteral("Cannot open the folder"));
    }
    QByteArray temporary;
    const int fd = createTemporary(at.fd(), at.name(), &temporary);
    if (fd < 0)
        return fail(error, errorNumber, QStringLiteral("Cannot create a temporary file"));

    auto abandon = [&](const QString &what) {
        const int saved = errno;
        ::close(fd);
        ::unlinkat(at.fd(), temporary.constData(), 0);
        errno = saved;
        return fail(error, errorNumber, what);
    };

    if (::fchmod(fd, modeFor(at.fd(), at.name())) != 0)
        return abandon(QStringLiteral("Cannot set permissions"));
    if (!writeFully(fd, data))
        return abandon(QStringLiteral("Cannot write"));
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("Cannot flush to disk"));
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlinkat(at.fd(), temporary.constData(), 0);
        errno = saved;
        return fail(error, errorNumber, QStringLiteral("Cannot close"));
    }
    // The rename replaces what stands at the name, a link included, and
    // never writes where one points.
    if (::renameat(at.fd(), temporary.constData(), at.fd(), at.name()) != 0) {
        const int saved = errno;
        ::unlinkat(at.fd(), temporary.constData(), 0);
        errno = saved;
        return fail(error, errorNumber, QStringLiteral("Cannot replace the file"));
    }
    // The new content is in place and readable; flushing the folder entry
    // only makes the rename itself survive a power cut, so a folder that
    // cannot be flushed does not turn the write into a failure.
    ::fsync(at.fd());
    return true;
}

unsigned modeFor(int folder, const QByteArray &name) {
    // A file that was there keeps its owner's permissions, and no more; new
    // files are the user's alone: documents, journal records and the sync
    // state are nobody else's business.
    struct stat existing {};
    return ::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(existing.st_mode)
               ? (existing.st_mode & 0600)
               : 0600;
}

bool isTemporaryName(const QString &name) {
    // "." + the file's name + "." + six characters of mkostemps + ".tmp"
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

} // namespace DurableFile

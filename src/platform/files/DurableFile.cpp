#include "platform/files/DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString *error, int *errorNumber, const QString &what) {
    const int number = errno;
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number));
    if (errorNumber)
        *errorNumber = number;
    return false;
}

// New files are the user's alone: documents, journal records and the sync
// state are nobody else's business.
mode_t creationMode() {
    return 0600;
}

bool writeAll(int fd, const QByteArray &data) {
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

bool syncFolder(const QByteArray &folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

namespace DurableFile {

bool write(const QString &path, const QByteArray &data, QString *error, int *errorNumber) {
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray tmpl = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX.tmp";

    const int fd = ::mkostemps(tmpl.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return fail(error, errorNumber, QStringLiteral("Cannot create a temporary file"));

    auto abandon = [&](const QString &what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmpl.constData());
        errno = saved;
        return fail(error, errorNumber, what);
    };

    struct stat existing {};
    const mode_t mode =
        ::stat(target.constData(), &existing) == 0 ? (existing.st_mode & 07777) : creationMode();
    if (::fchmod(fd, mode) != 0)
        return abandon(QStringLiteral("Cannot set permissions"));
    if (!writeAll(fd, data))
        return abandon(QStringLiteral("Cannot write"));
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("Cannot flush to disk"));
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmpl.constData());
        errno = saved;
        return fail(error, errorNumber, QStringLiteral("Cannot close"));
    }
    if (::rename(tmpl.constData(), target.constData()) != 0) {
        const int saved = errno;
        ::unlink(tmpl.constData());
        errno = saved;
        return fail(error, errorNumber, QStringLiteral("Cannot replace the file"));
    }
    // The new content is in place and readable; flushing the folder entry
    // only makes the rename itself survive a power cut, so a folder that
    // cannot be flushed does not turn the write into a failure.
    syncFolder(folder);
    return true;
}

bool isTemporaryName(const QString &name) {
    // "." + the file's name + "." + six characters of mkostemps + ".tmp"
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

} // namespace DurableFile

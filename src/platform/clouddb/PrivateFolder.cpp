/*
 * Makes private temporary folders and files straight from POSIX calls. makeUnique and named both
 * call root first, so the parent is made or checked again each time before anything is created
 * inside it. Failures come back as an empty optional, false or -1, with the reason in *error when
 * the caller passed one.
 */
#include "platform/clouddb/PrivateFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// Reads errno, so it must be called right after the system call that failed, before another call
// can overwrite it.
QString systemError(const QString &what, const QString &path) {
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(errno)));
}

// Makes sure path is a real folder owned by us and closed to others.
bool ensureOwnFolder(const QString &path, QString *error) {
    const QByteArray p = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already stands at the path is judged by the checks
    // below.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, systemError(QStringLiteral("cannot create"), path));
        return false;
    }
    struct stat st {};
    // lstat describes a link itself and not its target, so a link fails the S_ISDIR test even when
    // it leads to a folder of this user.
    if (::lstat(p.constData(), &st) != 0) {
        setError(error, systemError(QStringLiteral("cannot inspect"), path));
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        setError(error, QStringLiteral("%1 is not a folder of this user").arg(path));
        return false;
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0) {
        setError(error, systemError(QStringLiteral("cannot restrict"), path));
        return false;
    }
    return true;
}

} // namespace

std::optional<QString> root(QString *error) {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative value would depend on the working directory, so it is passed over like an empty
    // one.
    if (base.isEmpty() || !QFileInfo(base).isAbsolute()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDir().mkpath(base);
    }
    const QString path = base + QStringLiteral("/quillory");
    if (!ensureOwnFolder(path, error))
        return std::nullopt;
    return path;
}

std::optional<QString> makeUnique(const QString &prefix, QString *error) {
    const auto base = root(error);
    if (!base)
        return std::nullopt;
    // mkdtemp writes the final name over the six X's in place, so templ must be a modifiable
    // buffer and holds the real path afterwards.
    QByteArray templ = QFile::encodeName(*base + u'/' + prefix + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(templ.data())) {
        setError(error, systemError(QStringLiteral("cannot create a folder in"), *base));
        return std::nullopt;
    }
    return QFile::decodeName(templ);
}

std::optional<QString> named(const QString &name, QString *error) {
    const auto base = root(error);
    if (!base)
        return std::nullopt;
    const QString path = *base + u'/' + name;
    if (!ensureOwnFolder(path, error))
        return std::nullopt;
    return path;
}

bool writeFile(const QString &path, const QByteArray &data, QString *error) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, systemError(QStringLiteral("cannot write"), path));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    qsizetype done = 0;
    // A write may take fewer bytes than asked: of 10 bytes, if 6 go out, the next call starts at
    // offset 6 and asks for 4. Empty data skips the loop and leaves an empty file.
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    if (!ok)
        setError(error, systemError(QStringLiteral("cannot write"), path));
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier error has already been reported.
    if (::close(fd) != 0 && ok) {
        setError(error, systemError(QStringLiteral("cannot write"), path));
        ok = false;
    }
    return ok;
}

// O_EXCL makes the open fail when anything has this name, a link included. The caller owns the
// descriptor and must close it.
int createFile(const QString &path, QString *error) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        setError(error, systemError(QStringLiteral("cannot create"), path));
    return fd;
}

} // namespace PrivateFolder

/*
 * The constructor splits a path at its last slash, keeps the last part as bytes for the system and
 * opens the rest through open(); the descriptor then lives as long as the object. On failure the
 * descriptor stays at -1 with the error number beside it, so fd() must be looked at before name()
 * is used.
 */
#include "platform/files/ParentFolder.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(filesLog, "quillory.files")

} // namespace

ParentFolder::ParentFolder(const QString &path) : m_path(path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at 0 still leaves one character, so "/a" has "/" as its folder; "a" alone is looked
    // for in the current folder.
    const QString folder =
        slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
    m_name = QFile::encodeName(path.mid(slash + 1));
    // "x/" leaves an empty name; nothing is opened then.
    if (m_name.isEmpty() || m_name == "." || m_name == "..") {
        m_error = EINVAL;
        return;
    }
    m_fd = open(folder, &m_error);
    if (m_fd < 0 && m_error == ELOOP)
        logSkippedLink(folder, "a folder of ours");
}

ParentFolder::~ParentFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int ParentFolder::open(const QString &folder, int *error) {
    // Without O_DIRECTORY: with it a link reports ENOTDIR, not ELOOP. A
    // named pipe opens at once for reading without a writer, and is then
    // refused as no folder.
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
            ::close(fd);
            failure = ENOTDIR;
        }
    }
    if (failure) {
        if (error)
            *error = failure;
        return -1;
    }
    return fd;
}

void ParentFolder::logSkippedLink(const QString &path, const char *what) {
    qCWarning(filesLog,
              "Skipped %s: it is a link, and links out of the data folder are not "
              "followed (%s)",
              what, qPrintable(path));
}

#include "platform/files/DataFolderLock.h"

#include "platform/files/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The process id the holder wrote at the start of the file (an older lock
// file has its host and program on the lines after it).
qint64 holderOf(int fd) {
    char text[64] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    return QByteArray(text, int(n)).split('\n').value(0).trimmed().toLongLong();
}

} // namespace

DataFolderLock::DataFolderLock(const QString &dataFolder) : m_folder(QDir::cleanPath(dataFolder)) {}

DataFolderLock::~DataFolderLock() {
    // Closing lets go of the lock. The file stays: removing it could let a
    // starting process lock a file that another has just opened.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DataFolderLock::tryLock() {
    if (m_fd >= 0)
        return true;
    m_held = false;
    m_holder = 0;
    m_reason.clear();
    // Every start passes here: the folder is made private, or made so again.
    DataFolder::makePrivate(m_folder);
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + fileName());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            m_held = true;
            // A holder that has only just taken the lock may not have
            // written its number yet.
            for (int attempt = 0; attempt < 20 && m_holder == 0; ++attempt) {
                m_holder = holderOf(fd);
                if (m_holder == 0)
                    QThread::msleep(10);
            }
        } else {
            m_reason = QString::fromLocal8Bit(std::strerror(error));
        }
        ::close(fd);
        return false;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0) {
        // The lock itself is held; only the name in the message is missing.
    }
    m_fd = fd;
    return true;
}

QString DataFolderLock::failureMessage() const {
    if (m_held) {
        const QString holder = m_holder > 0 ? QStringLiteral("process %1").arg(m_holder)
                                            : QStringLiteral("another process");
        return QStringLiteral("Quillory is already running with the data folder %1 "
                              "(%2). Quit it first, or use another data folder.")
            .arg(QDir::toNativeSeparators(m_folder), holder);
    }
    return QStringLiteral("Quillory cannot lock its data folder %1: %2")
        .arg(QDir::toNativeSeparators(m_folder), m_reason);
}

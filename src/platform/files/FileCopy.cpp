#include "platform/files/FileCopy.h"

#include "platform/files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, so a failure to write back is seen.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Through a buffer, for file systems where the kernel cannot copy.
bool copyThroughBuffer(int in, int out) {
    constexpr ssize_t bufferSize = 1 << 20;
    const auto buffer = std::make_unique<char[]>(bufferSize);
    for (;;) {
        const ssize_t n = ::read(in, buffer.get(), bufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.get(), n))
            return false;
    }
}

bool copyContents(int in, int out) {
    bool copiedAny = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) {
            copiedAny = true;
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Not possible between these files: copy the usual way, from where
        // the kernel stopped (the offsets of both files moved along).
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL ||
            errno == EPERM)
            return copiedAny ? false : copyThroughBuffer(in, out);
        return false;
    }
}

} // namespace

bool FileCopy::copyToNew(const QString &source, const QString &target, int *error) {
    const QByteArray sourcePath = QFile::encodeName(source);
    auto fail = [error](int number) {
        if (error)
            *error = number;
        return false;
    };
    // Non-blocking, so that a named pipe does not hold the caller; it is
    // refused below like anything else that is not a regular file.
    Descriptor in(::open(sourcePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0)
        return fail(errno);
    struct stat info;
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(EINVAL);
    // The source is the user's choice, wherever a link of theirs leads; the
    // copy is ours and is made in its folder, never through a link.
    int made = 0;
    Descriptor out(RegularFile::createNew(target, &made));
    if (out.get() < 0)
        return fail(made);
    if (!copyContents(in.get(), out.get()) || !out.close()) {
        const int number = errno;
        RegularFile::remove(target);
        return fail(number);
    }
    return true;
}

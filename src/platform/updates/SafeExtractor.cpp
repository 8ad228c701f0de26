/*
 * Unpacks a tar archive entry by entry through two libarchive handles, one reading the archive and
 * one writing to disk. Each entry's path, link kind, type and declared size are checked before its
 * header is written, and then its data is copied block by block. The running byte total, the entry
 * count and the list of symbolic links carry over from one entry to the next. The first failure
 * ends the loop with a description, leaving what was already written for the caller to remove.
 */
#include "platform/updates/SafeExtractor.h"

#include "platform/updates/Libarchive.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Libarchive::api;

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;

bool hasParentComponent(const QString &path) {
    // Whole components are compared, so "a/../b" is caught while "a..b/c" passes.
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

SafeExtractor::Failure unsafe(const QString &what) {
    return {
        SafeExtractor::Failure::unsafeEntry,
        QStringLiteral("The update holds a file that can't be installed safely (%1).").arg(what)};
}

SafeExtractor::Failure unreadable(archive *a) {
    // The text belongs to the archive handle, reader or writer, and is copied into a QString
    // before the caller's return frees that handle.
    const char *why = api().archive_error_string(a);
    return {SafeExtractor::Failure::unreadable,
            QStringLiteral("The update could not be unpacked (%1).")
                .arg(why ? QString::fromUtf8(why) : QStringLiteral("unknown error"))};
}

SafeExtractor::Failure tooLarge() {
    return {SafeExtractor::Failure::tooLarge,
            QStringLiteral("The update is larger than an update may be.")};
}

} // namespace

namespace SafeExtractor {

bool isSafeEntryPath(const QString &path) {
    // A NUL would end the name early once it is passed on as a C string, so the path checked and
    // the path written would differ.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    return !hasParentComponent(path);
}

bool isSafeLinkTarget(const QString &target) {
    return isSafeEntryPath(target);
}

std::optional<Failure> extract(const QString &archivePath, const QString &destination,
                               const Limits &limits) {
    // A destination reached through no symbolic link, so that the check
    // against writing through links applies to the archive's own entries.
    const QString root = QFileInfo(destination).canonicalFilePath();
    if (root.isEmpty())
        return Failure{Failure::unreadable, QStringLiteral("The update folder is missing.")};
    QString missing;
    if (!Libarchive::load(&missing))
        return Failure{Failure::unreadable,
                       QStringLiteral("The update could not be unpacked (%1).").arg(missing)};

    // The deleters are the loaded library's own function pointers, and every early return below
    // frees the handles through them.
    ReadArchive in(api().archive_read_new(), api().archive_read_free);
    api().archive_read_support_filter_all(in.get());
    api().archive_read_support_format_tar(in.get());
    api().archive_read_support_format_gnutar(in.get());
    if (api().archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(),
                                         65536) != ARCHIVE_OK)
        return unreadable(in.get());

    WriteArchive out(api().archive_write_disk_new(), api().archive_write_free);
    // Absolute paths are not refused by these options, because each entry is renamed below to an
    // absolute path under root; isSafeEntryPath has to refuse them first.
    api().archive_write_disk_set_options(
        out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                       ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);

    qint64 total = 0;
    int entries = 0;
    // The archive's own links: no later entry may be written through one.
    QStringList links;
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = api().archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // libarchive's codes fall as they get worse, so this stops at ARCHIVE_FAILED and
        // ARCHIVE_FATAL and lets warnings through.
        if (status < ARCHIVE_WARN)
            return unreadable(in.get());
        // Counted before the top folder is skipped, so that entry uses up one too. With the
        // default limit entry 20000 is taken and entry 20001 ends the run.
        if (++entries > limits.maxEntries)
            return tooLarge();

        const char *rawPath = api().archive_entry_pathname(entry);
        QString path = rawPath ? QString::fromUtf8(rawPath) : QString();
        // "././a/b" becomes "a/b", and "./" becomes empty and is skipped below.
        while (path.startsWith(QLatin1String("./")))
            path.remove(0, 2);
        if (path.isEmpty() || path == QLatin1String("."))
            continue; // the archive's own top folder
        if (!isSafeEntryPath(path))
            return unsafe(path);
        if (api().archive_entry_hardlink(entry))
            return unsafe(path);
        // The added slash keeps the match to whole components: a link "lib" blocks "lib/x" but not
        // "library/x".
        for (const QString &link : std::as_const(links))
            if (path.startsWith(link + QLatin1Char('/')))
                return unsafe(path);

        const mode_t type = api().archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            const char *target = api().archive_entry_symlink(entry);
            if (!target || !isSafeLinkTarget(QString::fromUtf8(target)))
                return unsafe(path);
            // Cleaned so that a trailing slash in the entry's name can't defeat the prefix test
            // above.
            links.append(QDir::cleanPath(path));
        } else if (type == AE_IFREG) {
            // A negative size counts as zero, so it can't lower the total.
            total += std::max<la_int64_t>(0, api().archive_entry_size(entry));
            if (total > limits.maxTotalBytes)
                return tooLarge();
        } else if (type != AE_IFDIR) {
            return unsafe(path);
        }

        // For example, a file stored as 04777 becomes 0755, and one stored as 0444 becomes 0644
        // once the owner's read and write bits are added.
        const mode_t perm = api().archive_entry_perm(entry) & 0755;
        api().archive_entry_set_perm(entry, type == AE_IFDIR ? (perm | 0700) : (perm | 0600));
        api().archive_entry_set_pathname(entry, QFile::encodeName(root + QLatin1Char('/') + path));
        if (api().archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return unreadable(out.get());

        if (type == AE_IFREG) {
            qint64 written = 0;
            const void *block;
            size_t size;
            la_int64_t offset;
            for (;;) {
                const int r = api().archive_read_data_block(in.get(), &block, &size, &offset);
                if (r == ARCHIVE_EOF)
                    break;
                if (r < ARCHIVE_WARN)
                    return unreadable(in.get());
                written += qint64(size);
                // The total counts declared sizes only, so the bytes that really arrive are held
                // to the declared size here: an entry that declares 10 bytes and yields 12 ends
                // the run.
                if (written > api().archive_entry_size(entry) || total > limits.maxTotalBytes)
                    return tooLarge();
                if (api().archive_write_data_block(out.get(), block, size, offset) < ARCHIVE_WARN)
                    return unreadable(out.get());
            }
        }
        if (api().archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return unreadable(out.get());
    }
    // Closing applies the directory modes and times that libarchive puts off until the contents
    // are written, so a failure here counts as well.
    if (api().archive_write_close(out.get()) < ARCHIVE_WARN)
        return unreadable(out.get());
    return std::nullopt;
}

} // namespace SafeExtractor

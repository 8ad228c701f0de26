/*
 * Decides whether the install folder may be updated and replaces it by renaming folders within its
 * parent. An update runs whyNotUpdatable, makeStaging, swapIn and later finishUpdate, with the
 * backup path from swapIn passed on to finishUpdate. The object holds nothing but the path; all
 * other state is on disk.
 */
#include "platform/updates/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// lstat does not follow links, so a symbolic link is refused even when it points to a folder the
// user owns.
bool ownedByUser(const QString &path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

// Cleaning drops a trailing slash, without which fileName() would be empty and absolutePath()
// would give the folder itself instead of its parent.
InstallFolder::InstallFolder(QString path) : m_path(QDir::cleanPath(std::move(path))) {}

InstallFolder InstallFolder::running() {
    QDir bin(QCoreApplication::applicationDirPath());
    bin.cdUp();
    return InstallFolder(bin.absolutePath());
}

QString InstallFolder::program() const {
    return m_path + QLatin1Char('/') + QLatin1String(programPath);
}

std::optional<QString> InstallFolder::whyNotUpdatable() const {
    const QString packaged =
        QStringLiteral("This copy of Quillory was installed by the system's package manager. "
                       "Update it through the package manager.");
    if (!QFileInfo::exists(m_path + QLatin1Char('/') + QLatin1String(markerName)))
        return packaged;
    // The parent matters as much as the folder, because staging and both renames change entries in
    // the parent.
    if (!ownedByUser(m_path) || !ownedByUser(QFileInfo(m_path).absolutePath()))
        return QStringLiteral("Quillory's folder belongs to another user, so it can't be updated "
                              "from here.");
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isWritable())
        return QStringLiteral("Quillory's folder can't be changed, so it can't be updated.");
    return std::nullopt;
}

std::optional<QString> InstallFolder::makeStaging(QString *failure) const {
    QTemporaryDir dir(QFileInfo(m_path).absolutePath() +
                      QStringLiteral("/.quillory-update-XXXXXX"));
    if (!dir.isValid()) {
        if (failure)
            *failure = QStringLiteral("There's no room to unpack the update.");
        return std::nullopt;
    }
    // The folder has to outlive this local object, so removing it becomes the caller's job.
    dir.setAutoRemove(false);
    // QTemporaryDir makes it 0700 already; say so rather than rely on it.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path();
}

QString InstallFolder::backupPrefix() const {
    return QFileInfo(m_path).fileName() + QStringLiteral(".previous-");
}

std::optional<QString> InstallFolder::swapIn(const QString &payload, QString *failure) const {
    auto fail = [failure](const QString &why) -> std::optional<QString> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    // The payload is checked before anything is moved, so a refused one leaves the install folder
    // untouched.
    const QFileInfo program(payload + QLatin1Char('/') + QLatin1String(programPath));
    if (!QFileInfo::exists(payload + QLatin1Char('/') + QLatin1String(markerName)) ||
        !program.isFile() || !program.isExecutable() || program.isSymLink())
        return fail(QStringLiteral("The update is not a complete copy of Quillory."));

    const QString parent = QFileInfo(m_path).absolutePath();
    QString backup;
    // Takes the first free number, so earlier backups are kept: if "quillory.previous-1" exists,
    // the next is "quillory.previous-2". With 1 to 999 all taken the swap is refused.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = parent + QLatin1Char('/') + backupPrefix() + QString::number(n);
        if (!QFileInfo::exists(candidate)) {
            backup = candidate;
            break;
        }
    }
    if (backup.isEmpty())
        return fail(QStringLiteral("Quillory's folder could not be replaced."));
    // The old folder must move away first, since rename can't replace a folder that has content.
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(backup).constData()) !=
        0)
        return fail(QStringLiteral("Quillory's folder could not be replaced."));
    // Rename does not work across file systems, so the payload has to lie on the parent's, as a
    // folder inside the staging folder does.
    if (std::rename(QFile::encodeName(payload).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        // Put the running copy back where it was.
        std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(m_path).constData());
        return fail(QStringLiteral("Quillory's folder could not be replaced."));
    }
    return backup;
}

bool InstallFolder::finishUpdate(const QString &backup) const {
    const QFileInfo info(backup);
    // These checks guard a recursive delete. For "/home/u/quillory" only a real folder such as
    // "/home/u/quillory.previous-1" with a marker inside passes.
    if (QDir::cleanPath(info.absolutePath()) != QFileInfo(m_path).absolutePath() ||
        !info.fileName().startsWith(backupPrefix()) || info.isSymLink() ||
        !QFileInfo::exists(backup + QLatin1Char('/') + QLatin1String(markerName)))
        return false;
    return QDir(backup).removeRecursively();
}

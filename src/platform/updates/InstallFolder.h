#pragma once

#include <QString>

#include <optional>

// The folder the application runs from, when it is a per-user install that
// the updater may replace: a folder the user owns, marked by the installer
// with the file markerName, holding the program at programPath. The system
// package manager's installs carry no marker and update through it.
//
// An update is swapped in by renames within the install folder's parent:
// the running install moves aside to a backup, the unpacked one takes its
// name; the backup goes once the new copy has started (finishUpdate).
class InstallFolder {
public:
    static constexpr char markerName[] = ".quillory-user-install";
    static constexpr char programPath[] = "bin/quillory";

    explicit InstallFolder(QString path);

    // The install folder of the running program (the folder above its bin
    // folder).
    static InstallFolder running();

    const QString &path() const { return m_path; }
    QString program() const;

    // Why the updater may not replace this folder, or nothing when it may.
    std::optional<QString> whyNotUpdatable() const;

    // A fresh staging folder (mode 0700) beside the install folder, on the
    // same file system so that the swap is a rename.
    std::optional<QString> makeStaging(QString *failure) const;

    // Puts the unpacked folder in place of the install folder, keeping the
    // old one as a backup, whose path is returned. A payload that is not a
    // complete install (marker and program) is refused; on any failure the
    // install folder is as it was.
    std::optional<QString> swapIn(const QString &payload, QString *failure) const;

    // Removes a backup left by swapIn, once the new copy runs: only a folder
    // beside this one whose name is this folder's backup name, holding a
    // marker. True when it was removed.
    bool finishUpdate(const QString &backup) const;

private:
    QString backupPrefix() const;
    QString m_path;
};

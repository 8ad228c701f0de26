#pragma once

#include <QString>

#include <optional>

// Unpacks an update archive (a tar file, compressed or not) into a
// folder, refusing anything that could write outside it or surprise the
// installer: absolute paths, ".." anywhere in a path, hard links, symbolic
// links whose target is absolute or holds "..", writing through a symbolic
// link, devices, FIFOs and sockets. Permissions are kept without setuid,
// setgid, sticky or group/other write bits; owners are not. Blocking: run it
// off the main thread.
namespace SafeExtractor {

struct Limits {
    qint64 maxTotalBytes = qint64(1) << 30; // the unpacked size of all files
    int maxEntries = 20000;
};

struct Failure {
    enum Kind { unsafeEntry, tooLarge, unreadable };
    Kind kind;
    QString description;
};

// Unpacks archivePath into destination (an existing, empty folder). On a
// failure destination may hold part of the archive, never anything outside.
std::optional<Failure> extract(const QString &archivePath, const QString &destination,
                               const Limits &limits = {});

// Whether an entry's path stays inside the folder it is unpacked into:
// relative, not empty, no ".." component.
bool isSafeEntryPath(const QString &path);
// Whether a symbolic link's target keeps to the folder: relative and
// without ".." components, so it can only lead further down.
bool isSafeLinkTarget(const QString &target);

} // namespace SafeExtractor

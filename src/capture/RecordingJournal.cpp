#include "capture/RecordingJournal.h"

#include "model/DocumentCoding.h"
#include "platform/audio/CafReader.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DurableFile.h"
#include "platform/files/FileNames.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/RegularFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace RecordingJournal {

namespace {

// The segments that name a file, each with its raw name (clips refer to it).
struct Segment {
    QString name;
    QString path;
};

// A record could have been written by hand: its names count only when they
// are of the kind the recorder gives its segments and clips, so a record
// naming some other file of the folder never makes us move or delete it.
std::optional<QString> audioPathIn(const QString &folder, const QString &name) {
    const auto path = FileNames::pathIn(folder, name);
    if (!path || !path->endsWith(QLatin1String(".caf")) ||
        QFileInfo(*path).fileName().startsWith(QLatin1Char('.')))
        return std::nullopt;
    return path;
}

QList<Segment> segments(const RecordingSession &session, const QString &folder) {
    QList<Segment> result;
    for (const QString &name : session.segmentFiles) {
        if (const auto path = audioPathIn(folder, name))
            result.append({name, *path});
    }
    return result;
}

} // namespace

QString journalFolderIn(const QString &dataFolder) {
    const QString folder = dataFolder + QStringLiteral("/In Progress");
    // A link in its place is refused here, and every file of the journal
    // is reached through the folder, so nothing is read or written there.
    DataFolder::ownFolder(folder);
    return folder;
}

QString journalFolder() {
    return journalFolderIn(DataFolder::path());
}

QString recordPath(const RecordingSession &session, const QString &folder) {
    return folder + QLatin1Char('/') + DocumentCoding::uuidText(session.id) +
           QStringLiteral(".json");
}

bool saveSession(const RecordingSession &session, const QString &folder, int *error) {
    const auto bytes = RecordingSessionCoding::encode(session);
    if (!bytes)
        return false;
    DataFolder::ownFolder(folder);
    return DurableFile::write(recordPath(session, folder), *bytes, nullptr, error);
}

QStringList segmentURLs(const RecordingSession &session, const QString &folder) {
    QStringList paths;
    for (const Segment &s : segments(session, folder))
        paths.append(s.path);
    return paths;
}

QList<QList<ClipFile>> clipsPerSegment(const RecordingSession &session, const QString &folder) {
    QList<QList<ClipFile>> result;
    for (const Segment &s : segments(session, folder)) {
        QList<ClipFile> clips;
        if (session.callClips) {
            for (const CallClip &clip : *session.callClips) {
                if (clip.part != s.name)
                    continue;
                if (const auto path = audioPathIn(folder, clip.file))
                    clips.append({*path, clip.offset});
            }
        }
        if (session.callFiles) {
            const auto it = session.callFiles->constFind(s.name);
            if (it != session.callFiles->cend()) {
                if (const auto path = audioPathIn(folder, *it))
                    clips.append({*path, 0});
            }
        }
        result.append(clips);
    }
    return result;
}

QStringList allFiles(const RecordingSession &session, const QString &folder) {
    QStringList files = segmentURLs(session, folder);
    for (const QList<ClipFile> &clips : clipsPerSegment(session, folder)) {
        for (const ClipFile &clip : clips)
            files.append(clip.path);
    }
    return files;
}

qint64 fileSize(const QString &path) {
    // A link, a pipe or a device is no audio of ours: it counts as empty,
    // so no session is kept for it and no join or move takes it.
    return RegularFile::size(path);
}

bool hasContent(const RecordingSession &session, const QString &folder) {
    const QStringList paths = segmentURLs(session, folder);
    return std::any_of(paths.cbegin(), paths.cend(),
                       [](const QString &path) { return fileSize(path) > emptySegmentBytes; });
}

QList<RecordingSession> loadAll(const QString &folder) {
    DataFolder::ownFolder(folder);
    QStringList entries = FolderEntries::names(folder);
    std::sort(entries.begin(), entries.end());
    QList<RecordingSession> sessions;
    for (const QString &entry : std::as_const(entries)) {
        if (QFileInfo(entry).suffix() != QLatin1String("json"))
            continue;
        const auto bytes = RegularFile::read(folder + QLatin1Char('/') + entry);
        if (!bytes)
            continue;
        const auto session = RecordingSessionCoding::decode(*bytes);
        if (!session)
            continue;
        if (!hasContent(*session, folder)) {
            removeSession(*session, folder);
            continue;
        }
        sessions.append(*session);
    }
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const RecordingSession &a, const RecordingSession &b) {
                         return a.startedAt < b.startedAt;
                     });
    return sessions;
}

void discardSession(const RecordingSession &session, const QString &folder) {
    for (const QString &path : allFiles(session, folder)) {
        // What is not a regular file is left alone.
        RegularFile::moveToTrash(path);
    }
    RegularFile::remove(recordPath(session, folder));
}

void removeSession(const RecordingSession &session, const QString &folder) {
    for (const QString &path : allFiles(session, folder))
        RegularFile::remove(path);
    RegularFile::remove(recordPath(session, folder));
}

QCoro::Task<double> sessionDuration(RecordingSession session, QString folder) {
    // Only the headers are read; the length comes from the data present.
    double total = 0;
    for (const QString &path : segmentURLs(session, folder)) {
        if (!RegularFile::exists(path))
            continue;
        const auto seconds = CafReader::duration(path);
        if (seconds && std::isfinite(*seconds))
            total += *seconds;
    }
    co_return total;
}

} // namespace RecordingJournal

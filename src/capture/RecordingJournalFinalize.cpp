#include "capture/MergeAudio.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace RecordingJournal {

namespace {

QString freshName(const char *extension) {
    return DocumentCoding::uuidText(QUuid::createUuid()) + QLatin1String(extension);
}

// Whether the join succeeded; its error does not matter, as the raw files
// are kept instead whatever went wrong.
QCoro::Task<bool> joined(QList<JoinPart> parts, QString output) {
    // Tasks are made before they are awaited: GCC 12 destroys by-value
    // arguments of a coroutine called inside a co_await expression too early.
    auto merging = mergeAudio(parts, output);
    try {
        co_await std::move(merging);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

} // namespace

std::optional<QString> moveToFolder(const QString &file, const QString &folder) {
    const QString destination = QDir(folder).filePath(freshName(".caf"));
    if (!QFile::rename(file, destination))
        return std::nullopt;
    return destination;
}

namespace {

QList<JoinPart> joinParts(const RecordingSession &session, const QString &folder) {
    const QStringList segments = segmentURLs(session, folder);
    const QList<QList<ClipFile>> clips = clipsPerSegment(session, folder);
    QList<JoinPart> parts;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (fileSize(segments[i]) <= emptyJoinPieceBytes)
            continue;
        JoinPart part{segments[i], {}};
        for (const ClipFile &clip : clips.value(i)) {
            if (fileSize(clip.path) > emptyJoinPieceBytes)
                part.calls.append({clip.path, clip.offset});
        }
        parts.append(part);
    }
    return parts;
}

QStringList piecesOf(const QList<JoinPart> &parts) {
    QStringList files;
    for (const JoinPart &part : parts) {
        files.append(part.mic);
        for (const AudioJoiner::Clip &clip : part.calls)
            files.append(clip.path);
    }
    return files;
}

} // namespace

QStringList joinPieces(const RecordingSession &session, const QString &folder) {
    return piecesOf(joinParts(session, folder));
}

bool isJoinedResult(const QStringList &files) {
    return files.size() == 1 && files.constFirst().endsWith(QLatin1String(".m4a"));
}

void removeFiledSession(const RecordingSession &session, bool joined, const QString &folder) {
    const QStringList pieces = joined ? joinPieces(session, folder) : QStringList();
    for (const QString &file : allFiles(session, folder)) {
        if (pieces.contains(file))
            QFile::remove(file);
        else if (QFile::exists(file))
            QFile::moveToTrash(file);
    }
    QFile::remove(recordPath(session, folder));
}

QCoro::Task<FinalizedSession> finalizeSession(RecordingSession session, QString destination,
                                              QString folder) {
    const QList<JoinPart> parts = joinParts(session, folder);

    FinalizedSession result;
    auto measuring = sessionDuration(session, folder);
    result.duration = co_await std::move(measuring);
    if (parts.isEmpty()) {
        result.duration = 0;
        co_return result;
    }

    const QString output = QDir(destination).filePath(freshName(".m4a"));
    auto joining = joined(parts, output);
    if (co_await std::move(joining)) {
        result.files.append(output);
        co_return result;
    }

    // The caller removes the session's files once it has filed these, so a
    // file that cannot be moved goes to the system Trash rather than being
    // lost with the session.
    for (const QString &file : piecesOf(parts)) {
        if (const auto moved = moveToFolder(file, destination))
            result.files.append(*moved);
        else if (QFile::exists(file))
            QFile::moveToTrash(file);
    }
    co_return result;
}

} // namespace RecordingJournal

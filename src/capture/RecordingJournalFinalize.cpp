#include "capture/MergeAudio.h"
#include "capture/RecordingJournal.h"
#include "model/DocumentCoding.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Only a regular file: a link could lead anywhere, a pipe is no audio.
    if (!RegularFile::exists(file))
        return std::nullopt;
    const QString destination = QDir(folder).filePath(freshName(".caf"));
    if (!RegularFile::rename(file, destination))
        return std::nullopt;
    return destination;
}

std::optional<QString> linkToFolder(const QString &file, const QString &folder) {
    const QString destination = QDir(folder).filePath(freshName(".caf"));
    if (RegularFile::link(file, destination))
        return destination;
    return moveToFolder(file, folder);
}

QString partialJoinPath(const QString &output) {
    const QFileInfo info(output);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".partial"));
}

bool isPartialJoinName(const QString &name) {
    // The joiner itself writes beside its output under ".part" first.
    return name.startsWith(QLatin1Char('.')) && (name.endsWith(QLatin1String(".m4a.partial")) ||
                                                 name.endsWith(QLatin1String(".m4a.partial.part")));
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

void removeFiledSession(const RecordingSession &session, const QString &folder) {
    // The pieces are in the filed audio: joined into it, or linked to it.
    const QStringList pieces = joinPieces(session, folder);
    for (const QString &file : allFiles(session, folder)) {
        if (pieces.contains(file))
            RegularFile::remove(file);
        else
            RegularFile::moveToTrash(file);
    }
    RegularFile::remove(recordPath(session, folder));
}

void withdrawFiles(const RecordingSession &session, const QStringList &files,
                   const QString &folder) {
    Q_UNUSED(session)
    Q_UNUSED(folder)
    for (const QString &file : files) {
        // The joined file holds copies of the pieces, which are all still in
        // the journal; a raw piece was linked there, so its journal name
        // still holds it. A piece that had to be moved is the only copy
        // and stays.
        if (isJoinedResult(files) || RegularFile::linkCount(file) > 1)
            RegularFile::remove(file);
    }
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

    // The join writes under a hidden name and takes the real one only when
    // it is whole, so a crash in the middle leaves nothing that looks like
    // a recording (the store removes such leftovers at start-up).
    const QString output = QDir(destination).filePath(freshName(".m4a"));
    const QString partial = partialJoinPath(output);
    auto joining = joined(parts, partial);
    if (co_await std::move(joining) && RegularFile::rename(partial, output)) {
        result.files.append(output);
        co_return result;
    }
    RegularFile::remove(partial);

    // The raw pieces get a second name in the destination; their journal
    // names stay until the caller has filed them in a document, so the
    // session stays whole if that fails. Where the file system cannot link
    // they are moved. When one of them can be neither, the destination
    // takes none of them: those placed are taken back and the session stays
    // whole in the journal (files empty), to be offered again.
    struct Placed {
        QString from;
        QString to;
        bool linked;
    };
    QList<Placed> placed;
    for (const QString &file : piecesOf(parts)) {
        const QString destinationName = QDir(destination).filePath(freshName(".caf"));
        if (RegularFile::link(file, destinationName)) {
            placed.append({file, destinationName, true});
            continue;
        }
        if (const auto moved = moveToFolder(file, destination)) {
            placed.append({file, *moved, false});
            continue;
        }
        for (const Placed &p : std::as_const(placed)) {
            if (p.linked)
                RegularFile::remove(p.to);
            else
                RegularFile::rename(p.to, p.from);
        }
        result.files.clear();
        co_return result;
    }
    for (const Placed &p : std::as_const(placed))
        result.files.append(p.to);
    co_return result;
}

} // namespace RecordingJournal

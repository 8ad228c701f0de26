#pragma once

#include "capture/RecordingSession.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The crash-safe record of recordings under way: each session's segment and
// call-clip files live in the journal folder beside a compact JSON record
// named by the session's id. What a crash leaves there is offered again at
// the next launch.
//
// Main thread only. Every function that works in the journal folder takes it
// as a last argument defaulting to journalFolder(); a store made on another
// data folder passes its own.
//
// Names come from records that could have been edited: every segment and
// clip name is reduced to its last path component before it is joined to
// the folder, and a name that reduces to "", "." or ".." names no file (such
// a segment is left out of every list below, together with its clips). A
// name counts only when it is of the recorder's kind (ending in ".caf", not
// hidden), so a record naming another file makes no operation touch it.
namespace RecordingJournal {

// A call clip's file with its start, in seconds from its segment's start.
struct ClipFile {
    QString path;
    double offset = 0;
    friend bool operator==(const ClipFile &, const ClipFile &) = default;
};

// A segment of this size or smaller holds no usable audio.
inline constexpr qint64 emptySegmentBytes = 8000;

// "In Progress" in the data folder, created (with its parents) on every call;
// a failure to create it is passed over.
QString journalFolder();

// The journal folder of a data folder other than the default one.
QString journalFolderIn(const QString &dataFolder);

// Writes the session's record atomically; false when it could not be
// written (the previous record stays), with the system's error number in
// *error.
bool saveSession(const RecordingSession &session, const QString &folder = journalFolder(),
                 int *error = nullptr);

// The unfinished sessions, earliest startedAt first (ties in listing order).
// Sessions with no segment over emptySegmentBytes are removed with their
// files; records that cannot be read are skipped and left on disk.
QList<RecordingSession> loadAll(const QString &folder = journalFolder());

// Moves the session's audio files to the system Trash and deletes its record.
void discardSession(const RecordingSession &session, const QString &folder = journalFolder());

// Deletes the session's audio files and its record.
void removeSession(const RecordingSession &session, const QString &folder = journalFolder());

// The summed duration in seconds of the session's segment files that exist
// and can be read; never fails.
QCoro::Task<double> sessionDuration(RecordingSession session, QString folder = journalFolder());

// Paths of the segment files, in segmentFiles order.
QStringList segmentURLs(const RecordingSession &session, const QString &folder = journalFolder());

// One list per entry of segmentURLs: first the segment's callClips (whose
// part equals its name exactly), then its older callFiles entry at offset 0.
// A clip whose part names no segment belongs to none and is never touched.
QList<QList<ClipFile>> clipsPerSegment(const RecordingSession &session,
                                       const QString &folder = journalFolder());

// Every audio file: the segments, then each segment's clips in turn.
QStringList allFiles(const RecordingSession &session, const QString &folder = journalFolder());

// True when some segment file is larger than emptySegmentBytes.
bool hasContent(const RecordingSession &session, const QString &folder = journalFolder());

// The file's size in bytes; 0 when it cannot be read.
qint64 fileSize(const QString &path);

// The path of the session's record.
QString recordPath(const RecordingSession &session, const QString &folder = journalFolder());

// A segment or clip file of this size or smaller is left out of the join.
inline constexpr qint64 emptyJoinPieceBytes = 4096;

// What finalizing a session put into the destination folder.
struct FinalizedSession {
    // The joined M4A file; or, when the join failed, the raw segment and
    // clip files placed there (each segment before its clips); empty when
    // nothing usable was recorded, or when the destination could take
    // neither the join nor the pieces (joinPieces is then not empty).
    QStringList files;
    // Seconds, of all the session's segment files (0 when files is empty
    // because nothing was usable).
    double duration = 0;
};

// Joins the session's segments larger than emptyJoinPieceBytes, with their
// clips larger than that, into a new M4A file in destination; when the join
// fails, gives those files a second name there (or moves them) under new
// ".caf" names. Never fails. Deletes nothing and leaves the record: the
// caller removes or discards the session afterwards. When some piece can be
// neither linked nor moved, none is placed and the session stays whole.
QCoro::Task<FinalizedSession> finalizeSession(RecordingSession session, QString destination,
                                              QString folder = journalFolder());

// The session's files that finalizeSession takes into a join: each segment
// larger than emptyJoinPieceBytes, followed by its clips larger than that.
QStringList joinPieces(const RecordingSession &session, const QString &folder = journalFolder());

// Ends a session whose audio was filed from finalizeSession's result: the
// pieces the result holds (joined into it, or linked to it) are deleted;
// every other file of the session still in the folder (too small to join)
// goes to the system Trash. The record is deleted.
void removeFiledSession(const RecordingSession &session, const QString &folder = journalFolder());

// Takes back finalizeSession's result when no document could be written to
// hold it: the joined file, or the links to the raw pieces, are deleted, so
// the session stays whole in the journal and nothing is left unreferenced
// in the destination.
void withdrawFiles(const RecordingSession &session, const QStringList &files,
                   const QString &folder = journalFolder());

// The hidden name a join writes to until it is whole, and whether a name is
// one (a crash in the middle of a join leaves it).
QString partialJoinPath(const QString &output);
bool isPartialJoinName(const QString &name);

// Whether finalizeSession's files are the joined file rather than raw
// pieces moved out after a failed join.
bool isJoinedResult(const QStringList &files);

// Moves the regular file into folder under a fresh name (upper-case UUID
// and ".caf"); the new path, or nothing when the move failed.
std::optional<QString> moveToFolder(const QString &file, const QString &folder);

// The same as a second name of the file (a hard link), or, where the file
// system cannot link, as a move.
std::optional<QString> linkToFolder(const QString &file, const QString &folder);

} // namespace RecordingJournal

/*
 * Turns a recording session, just stopped or left over in the journal, into recordings of a stored
 * document. Both roads first obtain the joined audio files, from the recorder or from
 * RecordingJournal::finalizeSession, and meet in keep(), which picks fileSession or trashSession.
 * These write the document first and settle the journal second: a written document ends the
 * session there, a refused one has its files withdrawn. Recording ids are derived from the session
 * id, which lets clearFiledSessions recognise a session that a document already holds.
 */
#include "store/RecordingIntake.h"

#include "capture/RecordingJournal.h"
#include "platform/files/RegularFile.h"
#include "store/MindMapStore.h"
#include "store/ProcessingQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace {

// As for a document that could not be written (MindMapStore.cpp).
const QString notKeptSuffix = QStringLiteral(". The change wasn\u2019t kept.");

} // namespace

const QString RecordingIntake::unsavedRecordingTitle = QStringLiteral("Unsaved Recording");
const QString RecordingIntake::unbuiltRecordingMessage =
    QStringLiteral("This recording hasn't been turned into a mind map yet.");

QString RecordingIntake::recordingForTitle(const QString &title) {
    return QStringLiteral("Recording for \u201C") + title + QStringLiteral("\u201D");
}

RecordingIntake::RecordingIntake(MindMapStore &store, ProcessingQueue &queue,
                                 QList<RecordingSession> unfinished, QObject *parent)
    : QObject(parent), m_store(store), m_queue(queue),
      m_unfinishedRecordings(std::move(unfinished)) {}

QString RecordingIntake::journalDir() const {
    return RecordingJournal::journalFolderIn(m_store.baseDir());
}

void RecordingIntake::setActiveRecording(const std::optional<ActiveRecording> &recording) {
    // Worked out before the assignment overwrites the old value. Two empty values count as the
    // same; the has_value comparison comes first, so m_activeRecording is only dereferenced when
    // both are set.
    const bool same = recording.has_value() == m_activeRecording.has_value() &&
                      (!recording || (recording->recorder == m_activeRecording->recorder &&
                                      recording->mapId == m_activeRecording->mapId));
    m_activeRecording = recording;
    if (!same)
        emit activeRecordingChanged();
}

void RecordingIntake::dropUnfinished(const QUuid &sessionId) {
    // Edits a copy: setUnfinishedRecordings compares its argument with the member, so removing
    // from the member directly would make the two equal and no signal would be sent.
    QList<RecordingSession> sessions = m_unfinishedRecordings;
    sessions.removeIf([&](const RecordingSession &s) { return s.id == sessionId; });
    setUnfinishedRecordings(sessions);
}

QUuid RecordingIntake::filedRecordingId(const QUuid &sessionId, qsizetype index) {
    // A version 5 UUID is a hash of the namespace and the name, so one session gives a fixed id
    // for "recording 0" and another for "recording 1". Changing this text would stop
    // clearFiledSessions from matching documents already written.
    return QUuid::createUuidV5(sessionId, QStringLiteral("recording %1").arg(index));
}

void RecordingIntake::clearFiledSessions() {
    if (m_unfinishedRecordings.isEmpty())
        return;
    // The Trash is searched as well, because trashSession files its recordings under the same ids.
    QSet<QUuid> held;
    for (const auto *list : {&m_store.maps(), &m_store.trash()}) {
        for (const MindMapDocument &d : *list) {
            for (const Recording &r : d.recordings)
                held.insert(r.id);
        }
    }
    QList<RecordingSession> left;
    for (const RecordingSession &session : std::as_const(m_unfinishedRecordings)) {
        // Index 0 is enough: a filing has at least one file and writes all its recordings in one
        // save, so the first one stands for the whole session.
        if (held.contains(filedRecordingId(session.id, 0)))
            RecordingJournal::removeFiledSession(session, journalDir());
        else
            left.append(session);
    }
    setUnfinishedRecordings(left);
}

QList<Recording> RecordingIntake::recordingsFor(const RecordingSession &session,
                                                const QStringList &files, double duration) const {
    // files must not be empty here, as its size is the divisor; both callers return earlier in
    // that case. A duration of 90 seconds over 3 files gives each recording 30.
    const double share = duration / double(files.size());
    QList<Recording> recordings;
    for (const QString &file : files) {
        Recording recording;
        // The size before the append is the file's index, so the first file gets 0, the index
        // clearFiledSessions looks for. The order of files therefore decides the ids.
        recording.id = filedRecordingId(session.id, recordings.size());
        recording.date = session.startedAt;
        recording.duration = share;
        recording.audioFileName = QFileInfo(file).fileName();
        recordings.append(recording);
    }
    return recordings;
}

bool RecordingIntake::keepUnplacedSession(const RecordingSession &session, const QString &title) {
    if (RecordingJournal::joinPieces(session, journalDir()).isEmpty())
        return false;
    // The audio folder took neither the joined file nor the pieces: the
    // session stays whole in the journal, to be offered at the next launch,
    // and the user learns why, as when its document cannot be written.
    const QByteArray folder = QFile::encodeName(m_store.audioDir());
    // If the folder can be written, the cause is unknown and EIO stands for it. Otherwise errno
    // holds the reason, such as EACCES, and has to be read before another call can change it.
    const int error = ::access(folder.constData(), W_OK) == 0 ? EIO : errno;
    m_store.reportProblem(MindMapStore::couldNotSaveTitle(title),
                          RegularFile::reasonText(error) + notKeptSuffix);
    return true;
}

std::optional<QUuid> RecordingIntake::fileSession(const RecordingSession &session,
                                                  const QStringList &files, double duration) {
    std::optional<MindMapDocument> document;
    if (session.mapId)
        document = m_store.findMap(*session.mapId);
    // A target that findMap does not find is treated like no target at all: the audio goes into a
    // new document instead of being turned away.
    if (!document)
        document = MindMapDocument();
    if (files.isEmpty()) {
        if (!keepUnplacedSession(session, document->title))
            RecordingJournal::discardSession(session, journalDir());
        return std::nullopt;
    }
    // All files of the session go into the document in one write, so that
    // a disk that fills up never leaves half a session filed.
    document->recordings.append(recordingsFor(session, files, duration));
    // Sync weighs a changed document against a cloud copy by this moment, so without a newer one
    // the added recordings could lose to the incoming version.
    document->updatedAt = QDateTime::currentDateTimeUtc();
    if (!m_store.saveAndReport(*document)) {
        // Without a document that refers to them the files would be lost at
        // the next launch: the session stays whole in the journal, to be
        // offered again then.
        RecordingJournal::withdrawFiles(session, files, journalDir());
        return std::nullopt;
    }
    m_queue.enqueue(document->id);
    // Comes after the save on purpose. If the program ends between the two, both the document and
    // the session exist, and clearFiledSessions sorts that out at the next launch; the other order
    // could leave audio that neither refers to.
    RecordingJournal::removeFiledSession(session, journalDir());
    return document->id;
}

void RecordingIntake::trashSession(const RecordingSession &session, const QStringList &files,
                                   double duration) {
    // Dropped whatever the outcome below, so a session that stays in the journal is not offered
    // again in this run. When finalizeUnfinished has already dropped it, the list is unchanged and
    // no signal is sent.
    dropUnfinished(session.id);
    // One clock reading serves deletedAt and updatedAt, so the deletion never looks older than the
    // last update.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    MindMapDocument document;
    document.title = unsavedRecordingTitle;
    if (session.mapId) {
        // Only the title is borrowed from the target; the target document itself is not changed.
        if (const auto target = m_store.findMap(*session.mapId))
            document.title = recordingForTitle(target->title);
    }
    if (files.isEmpty()) {
        if (!keepUnplacedSession(session, document.title))
            RecordingJournal::discardSession(session, journalDir());
        return;
    }
    document.deletedAt = now;
    document.createdAt = session.startedAt;
    document.updatedAt = now;
    document.recordings = recordingsFor(session, files, duration);
    // This document is not queued, unlike one from fileSession, so the failed state and its
    // message are what explain the missing mind map.
    document.state = ProcessingState::failed(unbuiltRecordingMessage);
    if (m_store.saveAndReport(document))
        RecordingJournal::removeFiledSession(session, journalDir());
    else
        RecordingJournal::withdrawFiles(session, files, journalDir());
}

QCoro::Task<std::optional<QUuid>> RecordingIntake::stopAndFile(QPointer<Recorder> recorder) {
    return stopThen(std::move(recorder), Outcome::file);
}

QCoro::Task<> RecordingIntake::stopAndTrash(QPointer<Recorder> recorder) {
    auto trashing = stopThen(std::move(recorder), Outcome::trash);
    co_await std::move(trashing);
}

QCoro::Task<std::optional<QUuid>> RecordingIntake::stopThen(QPointer<Recorder> recorder,
                                                            Outcome outcome) {
    // A recorder that is gone leaves its session in the journal, to be
    // offered at the next launch.
    if (!recorder)
        co_return std::nullopt;
    // The wait below can outlast this object. After it, self has to be tested before any member is
    // used.
    const QPointer<RecordingIntake> self(this);
    // This copy serves if the recorder is destroyed during the wait; a recorder that is still
    // there supplies its session as it stands after stopping.
    RecordingSession session = recorder->session();
    auto stopping = recorder->stop(m_store.audioDir());
    const Recorder::Audio audio = co_await std::move(stopping);
    if (!self)
        co_return std::nullopt;
    if (recorder)
        session = recorder->session();
    co_return keep(session, audio.files, audio.duration, outcome);
}

std::optional<QUuid> RecordingIntake::keep(const RecordingSession &session,
                                           const QStringList &files, double duration,
                                           Outcome outcome) {
    if (outcome == Outcome::file)
        return fileSession(session, files, duration);
    trashSession(session, files, duration);
    return std::nullopt;
}

QCoro::Task<> RecordingIntake::finishRecording() {
    if (!m_activeRecording)
        co_return;
    // Copied out first, because clearing the active recording empties the optional that holds this
    // pointer.
    const QPointer<Recorder> recorder = m_activeRecording->recorder;
    setActiveRecording(std::nullopt);
    auto filing = stopAndFile(recorder);
    co_await std::move(filing);
}

QCoro::Task<> RecordingIntake::discardUnfinished(RecordingSession session) {
    return finalizeUnfinished(std::move(session), Outcome::trash);
}

QCoro::Task<> RecordingIntake::saveUnfinished(RecordingSession session) {
    return finalizeUnfinished(std::move(session), Outcome::file);
}

QCoro::Task<> RecordingIntake::finalizeUnfinished(RecordingSession session, Outcome outcome) {
    const QPointer<RecordingIntake> self(this);
    // Dropped before the wait, so the session cannot be offered a second time while its audio is
    // being joined. If filing then fails, the journal keeps it, not this list.
    dropUnfinished(session.id);
    auto finalizing = RecordingJournal::finalizeSession(session, m_store.audioDir(), journalDir());
    const RecordingJournal::FinalizedSession audio = co_await std::move(finalizing);
    if (!self)
        co_return;
    keep(session, audio.files, audio.duration, outcome);
}

void RecordingIntake::setUnfinishedRecordings(const QList<RecordingSession> &sessions) {
    if (m_unfinishedRecordings == sessions)
        return;
    m_unfinishedRecordings = sessions;
    emit unfinishedRecordingsChanged();
}

void RecordingIntake::setRecoveryPostponed(bool value) {
    if (m_recoveryPostponed == value)
        return;
    m_recoveryPostponed = value;
    emit recoveryPostponedChanged();
}

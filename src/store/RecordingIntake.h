#pragma once

#include "capture/Recorder.h"
#include "capture/RecordingSession.h"
#include "model/Models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <optional>

class MindMapStore;
class ProcessingQueue;

// How recordings reach the store: the recording in progress, which quitting
// or leaving the recording screen stops and files; the filing of a stopped
// session into its document (or a new one) or into the Trash; and the
// unfinished sessions the journal held at launch, with the recovery
// prompt's choices for them. Confined to the main thread.
class RecordingIntake : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool recoveryPostponed READ recoveryPostponed WRITE setRecoveryPostponed NOTIFY
                   recoveryPostponedChanged)

public:
    // The recording in progress, held so that quitting, or leaving the
    // recording screen, can finish and file it.
    struct ActiveRecording {
        // Shared with the recording screen that made it.
        QPointer<Recorder> recorder;
        // The screen's target; filing goes by the session's own mapId.
        std::optional<QUuid> mapId;
    };
    static const QString unsavedRecordingTitle;
    static const QString unbuiltRecordingMessage;
    // The title of a Trash document kept for a session of a live document.
    static QString recordingForTitle(const QString &title);

    // The id of the recording that file number index of a session becomes
    // when it is filed: the same at every filing, so a document that already
    // holds a session's audio tells which session that was.
    static QUuid filedRecordingId(const QUuid &sessionId, qsizetype index);

    // unfinished: the journal's sessions, read before the store's documents.
    RecordingIntake(MindMapStore &store, ProcessingQueue &queue, QList<RecordingSession> unfinished,
                    QObject *parent = nullptr);

    const std::optional<ActiveRecording> &activeRecording() const { return m_activeRecording; }
    // Not a property screens observe; only the quit path listens.
    void setActiveRecording(const std::optional<ActiveRecording> &recording);

    // Appends one recording per file (each with an equal share of duration)
    // to the session's live target, or to one new document, stores and
    // queues it. The document's id; nothing when files is empty (the
    // session's files then go to the system Trash, unless it has audio that
    // the audio folder could not take: it then stays in the journal). The
    // session leaves the journal only once every document holding its audio
    // has been written; otherwise it is offered again at the next launch.
    std::optional<QUuid> fileSession(const RecordingSession &session, const QStringList &files,
                                     double duration);
    // Keeps the session's files unbuilt in a new failed document in the
    // Trash, and drops the session from unfinishedRecordings. The journal
    // keeps the session when that document cannot be written.
    void trashSession(const RecordingSession &session, const QStringList &files, double duration);
    // Stops the recorder into the audio folder and files its session: the
    // one road from a running recording to a document, for the recording
    // screen's Stop & Save and for quitting alike. The document's id, as
    // fileSession gives it.
    QCoro::Task<std::optional<QUuid>> stopAndFile(QPointer<Recorder> recorder);
    // Stops the recorder into the audio folder and trashes its session, as
    // the recording screen's discard of a recording worth keeping does.
    QCoro::Task<> stopAndTrash(QPointer<Recorder> recorder);
    // Stops the active recording, if any, and files it. Clears it before
    // the first wait, so a second call files nothing.
    QCoro::Task<> finishRecording();
    // The recovery prompt's Trash and Build Map for an unfinished session.
    QCoro::Task<> discardUnfinished(RecordingSession session);
    QCoro::Task<> saveUnfinished(RecordingSession session);
    // Where the store's recordings keep their journal.
    QString journalDir() const;

    const QList<RecordingSession> &unfinishedRecordings() const { return m_unfinishedRecordings; }
    // Ends the unfinished sessions whose audio a document already holds (a
    // quit cut the filing short after the document was written): they leave
    // the journal as a finished filing does and are never offered again.
    // The store calls it once its documents are read.
    void clearFiledSessions();
    void setUnfinishedRecordings(const QList<RecordingSession> &sessions);
    bool recoveryPostponed() const { return m_recoveryPostponed; }
    void setRecoveryPostponed(bool value);

signals:
    // activeRecording was set or cleared.
    void activeRecordingChanged();
    void unfinishedRecordingsChanged();
    void recoveryPostponedChanged();

private:
    // For a session whose audio could not be placed in the audio folder
    // (finalizing gave no files although it has pieces): reports why and
    // returns true, leaving it whole in the journal; false otherwise.
    bool keepUnplacedSession(const RecordingSession &session, const QString &title);
    void dropUnfinished(const QUuid &sessionId);
    enum class Outcome { trash, file };
    // Files or trashes a session whose audio is joined, as outcome says; the
    // document's id when filed.
    std::optional<QUuid> keep(const RecordingSession &session, const QStringList &files,
                              double duration, Outcome outcome);
    QCoro::Task<std::optional<QUuid>> stopThen(QPointer<Recorder> recorder, Outcome outcome);
    // Joins an unfinished session's audio and keeps it as outcome says.
    QCoro::Task<> finalizeUnfinished(RecordingSession session, Outcome outcome);
    QList<Recording> recordingsFor(const RecordingSession &session, const QStringList &files,
                                   double duration) const;

    MindMapStore &m_store;
    ProcessingQueue &m_queue;
    QList<RecordingSession> m_unfinishedRecordings;
    bool m_recoveryPostponed = false;
    std::optional<ActiveRecording> m_activeRecording;
};

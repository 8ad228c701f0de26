#pragma once

#include "capture/Recorder.h"
#include "capture/RecordingSession.h"
#include "model/AppTheme.h"
#include "model/Models.h"
#include "store/DocumentListModel.h"
#include "store/ProcessingServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The one store of the application: owns every document (live ones in maps,
// trashed ones in trash) and their files in the data folder, and holds the
// appearance choices and the fields the recording and processing screens
// observe. Confined to the main thread.
//
// Every change of a document takes one road: take a copy (findMap,
// findDocument) or make a new one, change it, hand it to save().
class MindMapStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(DocumentListModel *maps READ mapsModel NOTIFY mapsChanged)
    Q_PROPERTY(DocumentListModel *trash READ trashModel NOTIFY trashChanged)
    Q_PROPERTY(bool requestNewRecording READ requestNewRecording WRITE setRequestNewRecording NOTIFY
                   requestNewRecordingChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(
        AppearanceNames::AppTheme appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(AppearanceNames::FontStyle vintageFont READ vintageFont WRITE setVintageFont NOTIFY
                   vintageFontChanged)
    Q_PROPERTY(AppearanceNames::FontStyle modernFont READ modernFont WRITE setModernFont NOTIFY
                   modernFontChanged)
    Q_PROPERTY(AppearanceNames::FontStyle currentFontStyle READ currentFontStyle NOTIFY
                   currentFontStyleChanged)
    Q_PROPERTY(bool recoveryPostponed READ recoveryPostponed WRITE setRecoveryPostponed NOTIFY
                   recoveryPostponedChanged)
    Q_PROPERTY(
        int importingFiles READ importingFiles WRITE setImportingFiles NOTIFY importingFilesChanged)
    // Pipeline fields for QML: ids as upper-case text, absent as undefined.
    Q_PROPERTY(QVariant currentJob READ currentJobValue NOTIFY currentJobChanged)
    Q_PROPERTY(QVariant stepProgress READ stepProgressValue NOTIFY stepProgressChanged)
    Q_PROPERTY(QStringList batch READ batchValue NOTIFY batchChanged)
    Q_PROPERTY(QStringList finished READ finishedValue NOTIFY finishedChanged)
    Q_PROPERTY(QStringList queue READ queueValue NOTIFY queueChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    // A change that could not be written (or a file that could not be
    // deleted), for the notice that tells the user: the heading names the
    // document, the reason is the system's. Empty when there is none.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    Q_PROPERTY(QString saveProblemReason READ saveProblemReason NOTIFY saveProblemChanged)
    Q_PROPERTY(QString okText READ okText CONSTANT)

public:
    // The shared store on DataFolder::path(), made on first use.
    static MindMapStore &shared();
    static MindMapStore *create(QQmlEngine *, QJSEngine *);

    // A store on the given data folder (the shared one uses DataFolder::path()).
    // Loads everything at once: appearance, the journal's unfinished sessions
    // (in dataFolder/"In Progress"), then the documents. It announces its
    // changes (documentStored, documentsPurging, documentsNotPurged) for
    // whoever keeps them elsewhere.
    explicit MindMapStore(const QString &dataFolder, QObject *parent = nullptr);
    // Stops a running worker; a job that is still waiting ends without
    // touching the store.
    ~MindMapStore() override;

    // ---- documents
    const QList<MindMapDocument> &maps() const { return m_maps; }
    const QList<MindMapDocument> &trash() const { return m_trash; }
    DocumentListModel *mapsModel() { return &m_mapsModel; }
    DocumentListModel *trashModel() { return &m_trashModel; }

    // Writes the document's file durably, then files the document into the
    // list its deletedAt names. Never reports to sync and changes no field
    // of it. When the file cannot be written the lists stay as they were
    // (memory stays equal to disk), saveProblem tells the user, and the
    // result is false.
    bool save(const MindMapDocument &document);
    // A copy of the live document with that id.
    std::optional<MindMapDocument> findMap(const QUuid &id) const;
    // A copy of the document with that id, live or in the Trash.
    std::optional<MindMapDocument> findDocument(const QUuid &id) const;
    // Removes the document's file, then its audio files; the lists stay as
    // they are. True when the document's file is gone; otherwise nothing was
    // removed and saveProblem says why.
    bool deleteDocumentFiles(const MindMapDocument &document);

    // ---- problems with the files, for the notice
    // The notice's button.
    static QString okText();
    static QString couldNotSaveTitle(const QString &documentTitle);
    static QString couldNotDeleteTitle(const QString &documentTitle);
    QString saveProblem() const { return m_saveProblem; }
    QString saveProblemReason() const { return m_saveProblemReason; }
    // The system's reason alone ("No space left on device"), for the tool.
    QString saveProblemSystemReason() const { return m_saveProblemSystemReason; }
    Q_INVOKABLE void dismissSaveProblem();

    // ---- document operations (MindMapStoreOperations.cpp). None changes a
    // document's updatedAt. QML passes ids as upper-case text; an id that
    // names no document makes an operation do nothing.

    // Saves the document, then announces documentStored: how every change of
    // a document is stored, except the sync engine's own writes.
    bool saveAndReport(const MindMapDocument &document);
    // Sets the trimmed title and locks it against later builds; an empty
    // text, the present title or a trashed document changes nothing.
    void rename(const QUuid &id, const QString &title);
    Q_INVOKABLE void rename(const QString &id, const QString &title);
    // Stores every live document of the set, even one already as asked.
    void setMasked(const QSet<QUuid> &ids, bool masked);
    Q_INVOKABLE void setMasked(const QStringList &ids, bool masked);
    // Sets the colour field of the active theme only; an unchanged value
    // stores nothing.
    void setCoverColor(const QUuid &id, const std::optional<qint64> &index);
    // index: a palette index, or undefined/null for no colour.
    Q_INVOKABLE void setCoverColor(const QString &id, const QVariant &index);
    // Drops what was added since the last build (its audio to the system
    // Trash), or trashes a document that was never built. True only when
    // the document went to the Trash.
    bool discardUnbuilt(const QUuid &id);
    Q_INVOKABLE bool discardUnbuilt(const QString &id);
    // Announces the Trash as documentsPurging, then deletes every trashed
    // document's files outright; those that stay are announced as
    // documentsNotPurged.
    Q_INVOKABLE void emptyTrash();
    // Deletes a document that was deleted on another device; not reported
    // to sync, which asked for it.
    void removeDocument(const QUuid &id);

    // ---- processing queue (MindMapStoreQueue.cpp). One worker takes the
    // queued documents one at a time: it transcribes the recordings without
    // a transcript, has the chosen writer write the note and map, and stores
    // each step onto the document as the store holds it at that moment.

    // Queues a document (not the one being processed, not twice) and starts
    // the worker when none runs. The id is not looked up.
    void enqueue(const QUuid &id);
    Q_INVOKABLE void enqueue(const QString &id);
    // Fails every waiting document as cancelled, empties the queue and
    // cancels the worker, which then ends the running job as cancelled.
    Q_INVOKABLE void cancelProcessing();
    // The fraction done of the transcription under way, as reported.
    void updateStepProgress(double fraction);
    // An import runs, a job runs, or documents wait.
    bool isBusy() const;
    // Whether a worker exists (it may be cancelled and not yet ended).
    bool hasWorker() const { return m_worker.has_value(); }
    // The transcriber and writers the queue calls (the real ones unless a
    // test sets others before queuing anything).
    const ProcessingServices &processingServices() const { return m_services; }
    void setProcessingServices(ProcessingServices services);

    // ---- recording intake (MindMapStoreRecordings.cpp)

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

    const std::optional<ActiveRecording> &activeRecording() const { return m_activeRecording; }
    // Not a property screens observe; only the quit path listens.
    void setActiveRecording(const std::optional<ActiveRecording> &recording);

    // The id when a live document has it.
    std::optional<QUuid> existingMapId(const QUuid &id) const;
    // Appends one recording per file (each with an equal share of duration)
    // to the session's live target, or to one new document, stores and
    // queues it. The document's id; nothing when files is empty (the
    // session's files then go to the system Trash, unless it has audio that
    // the audio folder could not take: it then stays in the journal). The session leaves the
    // journal only once every document holding its audio has been written;
    // otherwise it is offered again at the next launch.
    std::optional<QUuid> fileSession(const RecordingSession &session, const QStringList &files,
                                     double duration);
    // Keeps the session's files unbuilt in a new failed document in the
    // Trash, and drops the session from unfinishedRecordings. The journal
    // keeps the session when that document cannot be written.
    void trashSession(const RecordingSession &session, const QStringList &files, double duration);
    // Stops the active recording, if any, and files it. Clears it before
    // the first wait, so a second call files nothing.
    QCoro::Task<> finishRecording();
    // The recovery prompt's Trash and Build Map for an unfinished session.
    QCoro::Task<> discardUnfinished(RecordingSession session);
    QCoro::Task<> saveUnfinished(RecordingSession session);
    // Where this store's recordings keep their journal.
    QString journalDir() const;

    // ---- imports and typed notes (MindMapStoreImports.cpp)

    // Copies the files into the audio folder and files them, in order, one
    // recording each, into one new document, queued after each file. The
    // id of that document, or nothing when no file could be copied. The
    // source files are only read. While imports overlap, importingFiles
    // counts the files of all of them.
    QCoro::Task<std::optional<QUuid>> importFiles(QStringList paths);
    // Why the last file an import could not copy was not copied (the
    // system's reason, "No space left on device"); empty when every file of
    // the last import was copied.
    QString importFailure() const { return m_importFailure; }
    // The same for the screens, which do not wait for the result.
    Q_INVOKABLE void importFiles(const QList<QUrl> &urls);
    // Files the trimmed text as a typed note into the live document with
    // that id, or into a new one, and queues it. Nothing when the text is
    // blank or the document is not live.
    std::optional<QUuid> addText(const QString &text, const std::optional<QUuid> &into = {});
    // into: a document id as text, or empty for a new document. Returns
    // the id as text, or undefined.
    Q_INVOKABLE QVariant addText(const QString &text, const QString &into);

    QString baseDir() const { return m_baseDir; }
    QString audioDir() const { return m_audioDir; }
    QString mapsDir() const;
    // Where a document is written.
    QString documentPath(const QUuid &id) const;

    // ---- screens' requests
    bool requestNewRecording() const { return m_requestNewRecording; }
    void setRequestNewRecording(bool value);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool value);

    // ---- appearance: every assignment writes its user default; observers
    // hear only real changes.
    AppTheme appTheme() const { return m_appTheme; }
    void setAppTheme(AppTheme theme);
    FontStyle vintageFont() const { return m_vintageFont; }
    void setVintageFont(FontStyle style);
    FontStyle modernFont() const { return m_modernFont; }
    void setModernFont(FontStyle style);
    // The active theme's style.
    FontStyle currentFontStyle() const;

    // ---- recovery
    const QList<RecordingSession> &unfinishedRecordings() const { return m_unfinishedRecordings; }
    void setUnfinishedRecordings(const QList<RecordingSession> &sessions);
    bool recoveryPostponed() const { return m_recoveryPostponed; }
    void setRecoveryPostponed(bool value);

    // ---- pipeline fields (the processing queue drives them)
    int importingFiles() const { return m_importingFiles; }
    void setImportingFiles(int count);
    std::optional<QUuid> currentJob() const { return m_currentJob; }
    void setCurrentJob(const std::optional<QUuid> &id);
    // A not-a-number always counts as a change.
    std::optional<double> stepProgress() const { return m_stepProgress; }
    void setStepProgress(const std::optional<double> &progress);
    const QList<QUuid> &batch() const { return m_batch; }
    void setBatch(const QList<QUuid> &ids);
    const QSet<QUuid> &finished() const { return m_finished; }
    void setFinished(const QSet<QUuid> &ids);
    const QList<QUuid> &queue() const { return m_queue; }
    void setQueue(const QList<QUuid> &ids);

    QVariant currentJobValue() const;
    QVariant stepProgressValue() const;
    QStringList batchValue() const;
    QStringList finishedValue() const;
    QStringList queueValue() const;

signals:
    void mapsChanged();
    void trashChanged();
    void requestNewRecordingChanged();
    void showSettingsChanged();
    void appThemeChanged();
    void vintageFontChanged();
    void modernFontChanged();
    void currentFontStyleChanged();
    void unfinishedRecordingsChanged();
    void recoveryPostponedChanged();
    void importingFilesChanged();
    void currentJobChanged();
    void stepProgressChanged();
    void batchChanged();
    void finishedChanged();
    void queueChanged();
    void isBusyChanged();
    void workerChanged();
    // activeRecording was set or cleared.
    void activeRecordingChanged();
    void saveProblemChanged();
    // A document was stored by saveAndReport (written or not).
    void documentStored();
    // These documents are about to be deleted for good (emptyTrash), before
    // any of their files goes; an empty Trash is announced too.
    void documentsPurging(const QList<MindMapDocument> &documents);
    // Of those announced as purging, these could not be deleted and stay.
    void documentsNotPurged(const QList<MindMapDocument> &documents);

private:
    // For a session whose audio could not be placed in the audio folder
    // (finalizing gave no files although it has pieces): reports why and
    // returns true, leaving it whole in the journal; false otherwise.
    bool keepUnplacedSession(const RecordingSession &session, const QString &title);
    void loadDocuments();
    void reportProblem(const QString &heading, const QString &reason);
    // The queue's parts (MindMapStoreQueue.cpp).
    void startWorker();
    void appendToQueue(const QUuid &id);
    QCoro::Task<> runQueue(CancelToken token);
    // True when the document received recordings while the job ran and
    // the job was not stopped: it is to be processed once more.
    QCoro::Task<bool> processMap(QUuid id, CancelToken token);
    // Applies change to the store's present version of the live document
    // and stores it; nothing when it is no longer live.
    void storeStep(const QUuid &id, const std::function<void(MindMapDocument &)> &change);
    void updateBusy();
    void mapsDidChange();
    void trashDidChange();
    void dropUnfinished(const QUuid &sessionId);
    enum class UnfinishedOutcome { trash, file };
    // Joins an unfinished session's audio and keeps it as outcome says.
    QCoro::Task<> finalizeUnfinished(RecordingSession session, UnfinishedOutcome outcome);
    QList<Recording> recordingsFor(const RecordingSession &session, const QStringList &files,
                                   double duration) const;

    QList<MindMapDocument> m_maps;
    QList<MindMapDocument> m_trash;
    DocumentListModel m_mapsModel;
    DocumentListModel m_trashModel;
    bool m_requestNewRecording = false;
    bool m_showSettings = false;
    AppTheme m_appTheme = AppTheme::Vintage;
    FontStyle m_vintageFont = FontStyle::Torino;
    FontStyle m_modernFont = FontStyle::Parma;
    QList<RecordingSession> m_unfinishedRecordings;
    bool m_recoveryPostponed = false;
    std::optional<ActiveRecording> m_activeRecording;
    int m_importingFiles = 0;
    QString m_importFailure;
    std::optional<QUuid> m_currentJob;
    std::optional<double> m_stepProgress;
    QList<QUuid> m_batch;
    QSet<QUuid> m_finished;
    QList<QUuid> m_queue;
    // The running worker's cancellation: its handle.
    std::optional<CancelToken> m_worker;
    bool m_busy = false;
    ProcessingServices m_services = ProcessingServices::real();
    QString m_baseDir;
    QString m_audioDir;
    QString m_saveProblem;
    QString m_saveProblemReason;
    QString m_saveProblemSystemReason;
};

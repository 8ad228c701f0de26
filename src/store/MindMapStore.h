#pragma once

#include "model/Models.h"
#include "store/AppearanceSettings.h"
#include "store/DocumentImports.h"
#include "store/DocumentListModel.h"
#include "store/ProcessingQueue.h"
#include "store/RecordingIntake.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>

namespace DocumentLoading {
class FolderReading;
}

// The one store: owns every document (live ones in maps, trashed ones in
// trash) and their files in the data folder, with the operations on them and
// its parts (appearance, processing queue, recording intake, imports). Every
// change of a document takes one road: take a copy (findMap, findDocument) or
// make a new one, change it, hand it to save(). Confined to the main thread.
class MindMapStore : public QObject {
    Q_OBJECT

    Q_PROPERTY(DocumentListModel *maps READ mapsModel NOTIFY mapsChanged)
    Q_PROPERTY(DocumentListModel *trash READ trashModel NOTIFY trashChanged)
    Q_PROPERTY(AppearanceSettings *appearance READ appearance CONSTANT)
    Q_PROPERTY(ProcessingQueue *processing READ processing CONSTANT)
    Q_PROPERTY(RecordingIntake *recordings READ recordings CONSTANT)
    Q_PROPERTY(DocumentImports *imports READ imports CONSTANT)
    // A change that could not be written or a file not deleted, for the
    // notice: the heading names the document, the reason is the system's.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)
    Q_PROPERTY(QString saveProblemReason READ saveProblemReason NOTIFY saveProblemChanged)
    Q_PROPERTY(QString okText READ okText CONSTANT)

public:
    // The shared store on DataFolder::path(), made on first use.
    static MindMapStore &shared();
    // Starts reading the shared store's documents on worker threads, for
    // shared() to take up: called before the application object exists,
    // while this process holds the data folder, so that the reading and
    // Qt's own start-up overlap.
    static void startReadingShared();

    // A store on the given data folder. Loads everything at once: appearance,
    // the journal's unfinished sessions (in dataFolder/"In Progress"), then
    // the documents. It announces its changes for whoever keeps them elsewhere.
    explicit MindMapStore(const QString &dataFolder, QObject *parent = nullptr);
    // Its parts go first: a job still waiting ends without touching it.
    ~MindMapStore() override;

    AppearanceSettings *appearance() const { return m_appearance; }
    ProcessingQueue *processing() const { return m_processing; }
    RecordingIntake *recordings() const { return m_recordings; }
    DocumentImports *imports() const { return m_imports; }

    // ---- documents
    const QList<MindMapDocument> &maps() const { return m_maps; }
    const QList<MindMapDocument> &trash() const { return m_trash; }
    DocumentListModel *mapsModel() { return &m_mapsModel; }
    DocumentListModel *trashModel() { return &m_trashModel; }

    // Writes the document's file durably, then files it into the list its
    // deletedAt names; reports nothing and changes no field. When the file
    // cannot be written the lists stay (memory equals disk), saveProblem
    // tells the user, and the result is false.
    bool save(const MindMapDocument &document);
    // What became of each document handed to saveAll.
    enum class Saved {
        Written,  // on disk and in its list
        Failed,   // not written (saveProblem says why); the lists keep the stored version
        Overtaken // the stored version changed meanwhile and stays, on disk too
    };
    // Saves many documents as save() does, without holding the main thread
    // for their files: they are encoded and written durably on worker
    // threads, several at once, then those written are filed into the lists
    // in one step, each list and its model changing at most once. The
    // versions stored when it is called are the ones replaced: a document
    // saved, trashed or deleted in the meantime keeps what that did.
    // Outcomes in the documents' order.
    QCoro::Task<QList<Saved>> saveAll(QList<MindMapDocument> documents);
    // A copy of the live document with that id.
    std::optional<MindMapDocument> findMap(const QUuid &id) const;
    // A copy of the document with that id, live or in the Trash.
    std::optional<MindMapDocument> findDocument(const QUuid &id) const;
    // Removes the document's file, then its audio files; the lists stay. True
    // when the file is gone; otherwise nothing was removed (saveProblem says).
    bool deleteDocumentFiles(const MindMapDocument &document);

    // ---- problems with the files, for the notice (okText: its button)
    static QString okText();
    static QString couldNotSaveTitle(const QString &documentTitle);
    static QString couldNotDeleteTitle(const QString &documentTitle);
    // The heading when a folder of the data folder cannot be used (a link
    // stands in its place).
    static QString dataFolderProblemTitle();
    // Makes one of the data folder's own folders if needed; false, with the
    // problem reported, when a link or a file stands in its place.
    bool checkOwnFolder(const QString &folder);
    QString saveProblem() const { return m_saveProblem; }
    QString saveProblemReason() const { return m_saveProblemReason; }
    // The system's reason alone ("No space left on device").
    QString saveProblemSystemReason() const { return m_saveProblemSystemReason; }
    Q_INVOKABLE void dismissSaveProblem();
    // Tells the user: heading names the document, reason says why.
    void reportProblem(const QString &heading, const QString &reason);

    // ---- document operations (MindMapStoreOperations.cpp): none changes
    // updatedAt; ids from QML are upper-case text; an unknown id does nothing.
    // Saves the document, then announces documentStored: how every change of
    // a document is stored, except the sync engine's own writes.
    bool saveAndReport(const MindMapDocument &document);
    // Sets the trimmed title and locks it; an empty text, the present title
    // or a trashed document changes nothing.
    void rename(const QUuid &id, const QString &title);
    Q_INVOKABLE void rename(const QString &id, const QString &title);

    // ---- changes of many documents at once (MindMapStoreBatches.cpp). Each
    // is queued behind those asked for before it and takes its documents
    // from the lists when its turn comes; their files are written on worker
    // threads as one change (every file or none), then the lists change in
    // one step and documentStored is announced once. When a file cannot be
    // written no document changes and saveProblem says why.
    // Stores every live document of the set, even one already as asked.
    void setMasked(const QSet<QUuid> &ids, bool masked);
    Q_INVOKABLE void setMasked(const QStringList &ids, bool masked);
    // Sets the colour field of the theme active now only; an unchanged
    // value stores nothing. index: a palette index, or undefined/null for
    // none.
    void setCoverColor(const QUuid &id, const std::optional<qint64> &index);
    Q_INVOKABLE void setCoverColor(const QString &id, const QVariant &index);
    // Moves the live documents of the set to the Trash (deletedAt: now), in
    // their order at the front of it.
    void moveToTrash(const QSet<QUuid> &ids);
    // Puts the trashed documents of the set back among the live ones as
    // they were (updatedAt unchanged).
    void restore(const QSet<QUuid> &ids);
    // Announces the Trash as it is when its turn comes (documentsPurging),
    // deletes its documents' files outright, then announces those that stay
    // (documentsNotPurged).
    Q_INVOKABLE void emptyTrash();
    // Whether a change of many documents is queued or under way.
    bool isStoringBatches() const { return m_batchesRunning; }
    // Resumes once every change of many documents asked for so far is done.
    QCoro::Task<> batchesSettled();
    // Drops what was added since the last build (its audio to the system
    // Trash), or trashes a never built document (then true).
    bool discardUnbuilt(const QUuid &id);
    Q_INVOKABLE bool discardUnbuilt(const QString &id);
    // Called by a listener of documentsPurging, during that signal, that
    // could not keep what must be kept before the files go (the queue that
    // tells the other devices): emptyTrash then deletes nothing and shows
    // the reason.
    void refusePurge(const QString &reason);
    // Deletes a document deleted on another device; not reported.
    void removeDocument(const QUuid &id);

    QString baseDir() const { return m_baseDir; }
    QString audioDir() const { return m_audioDir; }
    QString mapsDir() const;
    QString documentPath(const QUuid &id) const; // where a document is written

signals:
    void mapsChanged();
    void trashChanged();
    void saveProblemChanged();
    // saveAndReport stored a document (written or not).
    void documentStored();
    // emptyTrash is about to delete these for good (also none), before any
    // file goes; then those that could not be deleted and stay.
    void documentsPurging(const QList<MindMapDocument> &documents);
    void documentsNotPurged(const QList<MindMapDocument> &documents);

private:
    MindMapStore(const QString &dataFolder, std::unique_ptr<DocumentLoading::FolderReading> reading,
                 QObject *parent);
    void loadDocuments(std::unique_ptr<DocumentLoading::FolderReading> reading);
    void mapsDidChange();
    void trashDidChange();
    // The stored versions of the documents with these ids.
    QHash<QUuid, MindMapDocument> storedVersions(const QList<MindMapDocument> &documents) const;
    // Writes the file of a stored document again, after a write of another
    // version took its place.
    void rewrite(const MindMapDocument &document);
    // Files the written documents into the lists, each list changing at
    // most once.
    void fileSaved(const QList<MindMapDocument> &documents);

    // A change of many documents: those of ids in one list, each handed to
    // change, which gives its new version or nothing to leave it; without
    // change, the Trash is emptied.
    struct Batch {
        QSet<QUuid> ids;
        bool inTrash = false;
        std::function<std::optional<MindMapDocument>(MindMapDocument)> change;
    };
    void enqueue(Batch batch);
    QCoro::Task<> runBatches();
    QCoro::Task<> storeBatch(Batch batch);
    QCoro::Task<> purgeTrash();

    QList<MindMapDocument> m_maps;
    QList<MindMapDocument> m_trash;
    // Names in "Maps" that carry a document's id besides its own file.
    QHash<QUuid, QStringList> m_otherFiles;
    DocumentListModel m_mapsModel;
    DocumentListModel m_trashModel;
    QString m_baseDir;
    QString m_audioDir;
    QString m_saveProblem;
    std::optional<QString> m_purgeRefusal;
    QString m_saveProblemReason;
    QString m_saveProblemSystemReason;
    AppearanceSettings *m_appearance = nullptr;
    ProcessingQueue *m_processing = nullptr;
    RecordingIntake *m_recordings = nullptr;
    DocumentImports *m_imports = nullptr;
    QList<Batch> m_batches;
    bool m_batchesRunning = false;
    QList<std::function<void()>> m_onBatchesSettled;
};

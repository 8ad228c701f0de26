#pragma once

#include "platform/async/CancelToken.h"
#include "store/ProcessingServices.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>

class MindMapStore;
struct MindMapDocument;

// The store's serial processing queue. One worker takes the queued
// documents one at a time: it transcribes the recordings without a
// transcript, has the chosen writer write the note and map, and stores each
// step onto the document as the store holds it at that moment. Its fields
// (with the count of files being imported) are what the processing overlay
// shows. Confined to the main thread.
class ProcessingQueue : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int importingFiles READ importingFiles WRITE setImportingFiles NOTIFY importingFilesChanged)
    // For QML: ids as upper-case text, absent as undefined.
    Q_PROPERTY(QVariant currentJob READ currentJobValue NOTIFY currentJobChanged)
    Q_PROPERTY(QVariant stepProgress READ stepProgressValue NOTIFY stepProgressChanged)
    Q_PROPERTY(QStringList batch READ batchValue NOTIFY batchChanged)
    Q_PROPERTY(QStringList finished READ finishedValue NOTIFY finishedChanged)
    Q_PROPERTY(QStringList queue READ queueValue NOTIFY queueChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    explicit ProcessingQueue(MindMapStore &store, QObject *parent = nullptr);
    // Stops a running worker; a job that is still waiting ends without
    // touching the store.
    ~ProcessingQueue() override;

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
    void importingFilesChanged();
    void currentJobChanged();
    void stepProgressChanged();
    void batchChanged();
    void finishedChanged();
    void queueChanged();
    void isBusyChanged();
    void workerChanged();

private:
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

    MindMapStore &m_store;
    int m_importingFiles = 0;
    std::optional<QUuid> m_currentJob;
    std::optional<double> m_stepProgress;
    QList<QUuid> m_batch;
    QSet<QUuid> m_finished;
    QList<QUuid> m_queue;
    // The running worker's cancellation: its handle.
    std::optional<CancelToken> m_worker;
    bool m_busy = false;
    ProcessingServices m_services = ProcessingServices::real();
};

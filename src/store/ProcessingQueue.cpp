#include "store/ProcessingQueue.h"

#include "model/DocumentCoding.h"
#include "store/MindMapStore.h"

#include "engines/AIEngine.h"
#include "platform/async/Async.h"
#include "platform/files/FileNames.h"
#include "platform/files/RegularFile.h"

#include <QPointer>

#include <cerrno>

namespace {

const QString cancelledMessage = QStringLiteral("Processing was cancelled. Retry to finish it.");
const QString noSpeech = QStringLiteral("(No speech detected.)");

// What a failed step writes: the cancellation message for a stop, else the
// error's own description (after prefix).
QString failureMessage(const Failure &error, const CancelToken &token, const QString &prefix) {
    if (isCancellation(error, token))
        return cancelledMessage;
    return prefix + error.description();
}

QString failureMessage(const std::exception &error, const CancelToken &token,
                       const QString &prefix) {
    if (token.isCancelled())
        return cancelledMessage;
    return prefix + QString::fromLocal8Bit(error.what());
}

QString quoted(const QString &name) {
    return QStringLiteral("\u201C%1\u201D").arg(name);
}

// The audio layers name the file they read, which for an import is the
// store's copy under a made-up name; the user knows it by the name of the
// file they chose.
QString namingTheChosenFile(QString message, const Recording &recording) {
    if (recording.sourceName && !recording.sourceName->isEmpty() &&
        !recording.audioFileName.isEmpty())
        message.replace(quoted(recording.audioFileName), quoted(*recording.sourceName));
    return message;
}

// A recording's file name may come from another device; one that names no
// file in the audio folder is reported like a file that is not there.
Failure missingAudioFile(const QString &name) {
    return Failure(
        QStringLiteral("Audio"), ENOENT,
        QStringLiteral("\u201C%1\u201D couldn\u2019t be read: No such file or directory.")
            .arg(name));
}

// Resumes from the event loop, so the worker starts after the code that
// queued the document has finished its own step.
QCoro::Task<> nextTurn() {
    Async::Completion<void> turn;
    Async::detail::post([turn] { turn.resolve(); });
    auto waiting = turn.wait();
    co_await std::move(waiting);
}

QList<QUuid> recordingIds(const QList<Recording> &recordings) {
    QList<QUuid> ids;
    for (const Recording &r : recordings)
        ids.append(r.id);
    return ids;
}

template <typename T> bool assign(T &field, const T &value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

QStringList idTexts(const QList<QUuid> &ids) {
    QStringList texts;
    for (const QUuid &id : ids)
        texts.append(DocumentCoding::uuidText(id));
    return texts;
}

} // namespace

ProcessingQueue::ProcessingQueue(MindMapStore &store, QObject *parent)
    : QObject(parent), m_store(store) {}

ProcessingQueue::~ProcessingQueue() {
    if (m_worker)
        m_worker->cancel();
}

void ProcessingQueue::setProcessingServices(ProcessingServices services) {
    m_services = std::move(services);
}

bool ProcessingQueue::isBusy() const {
    return m_importingFiles > 0 || m_currentJob.has_value() || !m_queue.isEmpty();
}

void ProcessingQueue::updateBusy() {
    const bool busy = isBusy();
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit isBusyChanged();
}

void ProcessingQueue::enqueue(const QUuid &id) {
    if (m_currentJob == id || m_queue.contains(id))
        return;
    appendToQueue(id);
    if (!m_worker)
        startWorker();
}

void ProcessingQueue::enqueue(const QString &id) {
    const QUuid uuid = QUuid::fromString(id);
    if (!uuid.isNull())
        enqueue(uuid);
}

void ProcessingQueue::appendToQueue(const QUuid &id) {
    setQueue(m_queue + QList<QUuid>{id});
    if (!m_batch.contains(id))
        setBatch(m_batch + QList<QUuid>{id});
    if (m_finished.contains(id)) {
        QSet<QUuid> finished = m_finished;
        finished.remove(id);
        setFinished(finished);
    }
}

void ProcessingQueue::startWorker() {
    CancelToken token;
    m_worker = token;
    emit workerChanged();
    // The task runs on by itself; the token is the handle that stops it.
    runQueue(std::move(token));
}

void ProcessingQueue::cancelProcessing() {
    for (const QUuid &id : m_queue) {
        if (auto document = m_store.findMap(id)) {
            document->state = ProcessingState::failed(cancelledMessage);
            m_store.saveAndReport(*document);
        }
    }
    setQueue({});
    if (m_worker)
        m_worker->cancel();
}

void ProcessingQueue::updateStepProgress(double fraction) {
    setStepProgress(fraction);
}

void ProcessingQueue::storeStep(const QUuid &id,
                                const std::function<void(MindMapDocument &)> &change) {
    auto document = m_store.findMap(id);
    if (!document)
        return;
    change(*document);
    m_store.saveAndReport(*document);
}

QCoro::Task<> ProcessingQueue::runQueue(CancelToken token) {
    const QPointer<ProcessingQueue> self(this);
    // Everything awaited here is named first: GCC 12 can destroy a
    // temporary made inside a co_await expression twice.
    auto turn = nextTurn();
    co_await std::move(turn);
    if (!self)
        co_return;
    while (!m_queue.isEmpty() && !token.isCancelled()) {
        QList<QUuid> queue = m_queue;
        const QUuid id = queue.takeFirst();
        setQueue(queue);
        setCurrentJob(id);
        setStepProgress(std::nullopt);
        auto job = processMap(id, token);
        const bool again = co_await std::move(job);
        if (!self)
            co_return;
        if (again && !m_queue.contains(id)) {
            // Recordings arrived while the job ran: this worker builds
            // them next, so nothing waits unbuilt until the next launch.
            setQueue(m_queue + QList<QUuid>{id});
            continue;
        }
        QSet<QUuid> finished = m_finished;
        finished.insert(id);
        setFinished(finished);
    }
    setCurrentJob(std::nullopt);
    setStepProgress(std::nullopt);
    setFinished({});
    if (m_queue.isEmpty()) {
        setBatch({});
        m_worker.reset();
        emit workerChanged();
        co_return;
    }
    // Documents queued after a stop, while this worker was ending: a new
    // worker takes them, so the store never stays busy with no one working.
    QList<QUuid> batch;
    for (const QUuid &id : m_queue) {
        if (!batch.contains(id))
            batch.append(id);
    }
    setBatch(batch);
    startWorker();
}

QCoro::Task<bool> ProcessingQueue::processMap(QUuid id, CancelToken token) {
    const QPointer<ProcessingQueue> self(this);
    const auto found = m_store.findMap(id);
    if (!found)
        co_return false;
    MindMapDocument work = *found;

    QList<qsizetype> pending;
    for (qsizetype i = 0; i < work.recordings.size(); ++i) {
        if (work.recordings[i].transcript.isEmpty())
            pending.append(i);
    }

    // Whether the store's version holds recordings this job did not see.
    const auto receivedMore = [&] {
        if (token.isCancelled())
            return false;
        const auto now = m_store.findMap(id);
        if (!now)
            return false;
        const QList<QUuid> seen = recordingIds(work.recordings);
        for (const Recording &r : now->recordings) {
            if (!seen.contains(r.id))
                return true;
        }
        return false;
    };
    const auto fail = [&](const QString &message) {
        storeStep(id, [&](MindMapDocument &d) { d.state = ProcessingState::failed(message); });
    };

    if (!pending.isEmpty()) {
        storeStep(id, [](MindMapDocument &d) { d.state = ProcessingState::transcribing(); });
        const ProcessingServices::Transcribe transcribe = m_services.transcribe;
        const ProcessingServices::Progress progress = [self](double fraction) {
            if (self)
                self->updateStepProgress(fraction);
        };
        for (const qsizetype index : pending) {
            // Copied out: writing the transcript below detaches the list.
            const Recording recording = work.recordings[index];
            const QUuid recordingId = recording.id;
            const QString audioFileName = recording.audioFileName;
            const QString prefix = QStringLiteral("Transcription failed: ");
            QString transcript;
            std::optional<QString> failure;
            // A link in the audio folder is not followed: what it points to
            // is no recording of ours.
            const auto path = FileNames::pathIn(m_store.audioDir(), audioFileName);
            if (path && !RegularFile::isLinked(*path)) {
                auto transcription = transcribe(*path, progress, token);
                try {
                    transcript = co_await std::move(transcription);
                } catch (const Failure &error) {
                    failure = failureMessage(error, token, prefix);
                } catch (const std::exception &error) {
                    failure = failureMessage(error, token, prefix);
                }
            } else {
                failure = failureMessage(missingAudioFile(audioFileName), token, prefix);
            }
            if (!self)
                co_return false;
            if (failure) {
                fail(namingTheChosenFile(*failure, recording));
                co_return receivedMore();
            }
            if (transcript.isEmpty())
                transcript = noSpeech;
            work.recordings[index].transcript = transcript;
            storeStep(id, [&](MindMapDocument &d) {
                for (Recording &r : d.recordings) {
                    if (r.id == recordingId) {
                        r.transcript = transcript;
                        break;
                    }
                }
            });
        }
    }

    setStepProgress(std::nullopt);
    storeStep(id, [](MindMapDocument &d) { d.state = ProcessingState::summarizing(); });

    // Asked now, so a change of the setting applies to the next job.
    const ProcessingServices::WriteNote write =
        usesClaude() ? m_services.writeWithClaude : m_services.writeOnDevice;
    std::optional<GeneratedNote> note;
    std::optional<QString> failure;
    auto writing = write(work, token);
    try {
        note = co_await std::move(writing);
    } catch (const Failure &error) {
        failure = failureMessage(error, token, QString());
    } catch (const std::exception &error) {
        failure = failureMessage(error, token, QString());
    }
    if (!self)
        co_return false;
    if (failure) {
        fail(*failure);
        co_return receivedMore();
    }

    const QList<QUuid> builtFrom = recordingIds(work.recordings);
    storeStep(id, [&](MindMapDocument &d) {
        if (d.nodes.isEmpty() && !d.titleLocked.value_or(false))
            d.title = note->title;
        d.note = note->note;
        d.nodes = note->nodes;
        d.builtRecordingIds = builtFrom;
        d.state = ProcessingState::idle();
        d.updatedAt = QDateTime::currentDateTimeUtc();
    });
    co_return receivedMore();
}

// ---- fields

void ProcessingQueue::setImportingFiles(int count) {
    if (assign(m_importingFiles, count))
        emit importingFilesChanged();
    updateBusy();
}

void ProcessingQueue::setCurrentJob(const std::optional<QUuid> &id) {
    if (assign(m_currentJob, id))
        emit currentJobChanged();
    updateBusy();
}

void ProcessingQueue::setStepProgress(const std::optional<double> &progress) {
    // Comparing optionals compares the numbers, so NaN never equals itself.
    if (assign(m_stepProgress, progress))
        emit stepProgressChanged();
}

void ProcessingQueue::setBatch(const QList<QUuid> &ids) {
    if (assign(m_batch, ids))
        emit batchChanged();
}

void ProcessingQueue::setFinished(const QSet<QUuid> &ids) {
    if (assign(m_finished, ids))
        emit finishedChanged();
}

void ProcessingQueue::setQueue(const QList<QUuid> &ids) {
    if (assign(m_queue, ids))
        emit queueChanged();
    updateBusy();
}

QVariant ProcessingQueue::currentJobValue() const {
    return m_currentJob ? QVariant(DocumentCoding::uuidText(*m_currentJob)) : QVariant();
}

QVariant ProcessingQueue::stepProgressValue() const {
    return m_stepProgress ? QVariant(*m_stepProgress) : QVariant();
}

QStringList ProcessingQueue::batchValue() const {
    return idTexts(m_batch);
}

QStringList ProcessingQueue::finishedValue() const {
    QStringList texts = idTexts(m_finished.values());
    texts.sort();
    return texts;
}

QStringList ProcessingQueue::queueValue() const {
    return idTexts(m_queue);
}

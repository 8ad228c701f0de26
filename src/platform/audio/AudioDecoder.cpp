/*
 * A worker thread reads the file block by block through AudioFileReader and posts each result to
 * the owner's event queue, which keeps their order. The mutex guards m_inFlight, the count of
 * posted blocks, and the worker waits on m_drained while that is at its limit.
 */
#include "platform/audio/AudioDecoder.h"

#include "platform/audio/AudioFileReader.h"

#include <QPointer>

namespace {
constexpr int maxBlocksInFlight = 32;
}

AudioDecoder::AudioDecoder(QObject *parent) : QObject(parent) {
    qRegisterMetaType<AudioError>();
}

AudioDecoder::~AudioDecoder() {
    // Must come before the join: a worker waiting for room would otherwise wait forever, as this
    // thread no longer delivers blocks.
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void AudioDecoder::start(const QString &path, int blockSamples) {
    // The thread stays joinable until the destructor, so a second start is ignored even after the
    // run has ended.
    if (m_worker.joinable())
        return;
    // A block size of 0 would make the first read return 0, which run() takes for the end.
    m_worker = std::thread([this, path, blockSamples] { run(path, qMax(1, blockSamples)); });
}

void AudioDecoder::cancel() {
    m_cancelled = true;
    // Locking after the flag is set means the worker has either seen it or is already waiting, so
    // the wake-up is not missed.
    std::lock_guard lock(m_mutex);
    m_drained.notify_all();
}

// Runs on the owner's thread through its event queue: a posted call dies with
// the decoder, and a cancelled decoder drops what is still queued.
void AudioDecoder::deliver(const std::function<void()> &emitter, bool isBlock) {
    if (isBlock) {
        std::unique_lock lock(m_mutex);
        m_drained.wait(lock, [this] { return m_inFlight < maxBlocksInFlight || m_cancelled; });
        if (m_cancelled)
            return;
        ++m_inFlight;
    }
    QMetaObject::invokeMethod(
        this,
        [this, emitter, isBlock] {
            if (isBlock) {
                std::lock_guard lock(m_mutex);
                --m_inFlight;
                m_drained.notify_all();
            }
            if (!m_cancelled)
                emitter();
        },
        Qt::QueuedConnection);
}

void AudioDecoder::run(QString path, int blockSamples) {
    AudioFileReader reader;
    if (!reader.open(path)) {
        const AudioError error = reader.error();
        deliver([this, error] { emit failed(error); }, false);
        return;
    }
    const double stated = reader.statedDuration().value_or(-1.0);
    deliver([this, stated] { emit opened(stated); }, false);

    qint64 total = 0;
    for (;;) {
        if (m_cancelled)
            return;
        QVector<qint16> samples(blockSamples);
        const qint64 n = reader.read(reinterpret_cast<int16_t *>(samples.data()), blockSamples);
        if (n < 0) {
            const AudioError error = reader.error();
            deliver([this, error] { emit failed(error); }, false);
            return;
        }
        if (n == 0)
            break;
        // A read may return less than asked: blocks of 4096 and 1000 samples start at 0 and 4096,
        // and finished reports 5096.
        samples.resize(n);
        const qint64 first = total;
        total += n;
        deliver([this, samples, first] { emit block(samples, first); }, true);
    }
    deliver([this, total] { emit finished(total); }, false);
}

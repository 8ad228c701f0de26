#pragma once

#include "platform/audio/AudioError.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Decodes an audio or movie file into 16 kHz mono signed 16-bit samples on a
// worker thread and hands them out in blocks on the thread that owns the
// decoder, in order: opened, then block after block, then finished or
// failed. After cancel() (or destruction) nothing more is delivered.
//
//     auto *decoder = new AudioDecoder(this);
//     connect(decoder, &AudioDecoder::block, this, &Mixer::take);
//     connect(decoder, &AudioDecoder::finished, this, &Mixer::done);
//     decoder->start(path);
class AudioDecoder : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultBlockSamples = 4096;

    explicit AudioDecoder(QObject *parent = nullptr);
    ~AudioDecoder() override;

    // Starts decoding; a decoder runs once.
    void start(const QString &path, int blockSamples = defaultBlockSamples);
    void cancel();

signals:
    // The duration that the container states, or -1 when it states none.
    void opened(double statedDuration);
    void block(const QVector<qint16> &samples, qint64 firstSample);
    void finished(qint64 totalSamples);
    void failed(const AudioError &error);

private:
    void run(QString path, int blockSamples);
    void deliver(const std::function<void()> &emitter, bool isBlock);

    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    // Blocks posted but not yet delivered: the worker waits when the owner
    // falls behind, so a long file never piles up in memory.
    std::mutex m_mutex;
    std::condition_variable m_drained;
    int m_inFlight = 0;
};

/*
 * Ties a capture to a file: record() connects, opens the file and starts the stream, whose thread
 * then passes each block to onBlock() to be written and added to the meter. The meter, the failure
 * and the first-audio flag are shared between that thread and the callers under m_meterLock.
 * Stopping ends the capture before it closes the file, since blocks may arrive until then.
 */
#include "platform/pulse/MicrophoneRecorder.h"

#include "platform/audio/CafWriter.h"
#include "platform/files/RegularFile.h"
#include "platform/pulse/PulseCapture.h"
#include "platform/pulse/PulseContext.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

MicrophoneRecorder::MicrophoneRecorder(QString path) : m_path(std::move(path)) {}

MicrophoneRecorder::~MicrophoneRecorder() {
    stop();
}

void MicrophoneRecorder::setFailureHandler(std::function<void()> handler) {
    m_failureHandler = std::move(handler);
}

bool MicrophoneRecorder::record() {
    // stop() closes m_file but keeps the object, so a recorder that has recorded once refuses to
    // start over on its own file.
    if (m_recording || m_file)
        return false;
    // stop() comes first, so no block is being written and the file is closed when it is removed.
    auto giveUp = [this] {
        stop();
        RegularFile::remove(m_path);
        return false;
    };
    m_capture = std::make_unique<PulseCapture>();
    if (m_capture->connectServer())
        return giveUp();
    // Stay on the input the segment began with: a change of the default
    // input pauses the recording, and the next segment takes the new one.
    QString source;
    if (m_capture->context().defaultSourceName(&source))
        return giveUp();
    m_file = std::make_unique<CafWriter>();
    if (!m_file->open(m_path)) {
        m_file.reset();
        return giveUp();
    }
    PulseCapture::Options options;
    options.dontMove = true;
    options.failed = [this] { failOnce(Failure::inputStopped); };
    if (m_capture->start(
            source, QStringLiteral("Quillory Microphone"),
            [this](const int16_t *samples, size_t count) { onBlock(samples, count); }, options))
        return giveUp();
    m_recording = true;
    std::unique_lock lock(m_meterLock);
    // A failure ends the wait too, so a dead input does not cost the full second.
    m_firstAudio.wait_for(lock, std::chrono::milliseconds(firstAudioWaitMs),
                          [this] { return m_gotAudio || m_failure != Failure::none; });
    return true;
}

void MicrophoneRecorder::stop() {
    // Stopping the capture waits for a block being written and hands over
    // the last samples; after it the file is ours alone.
    if (m_capture)
        m_capture->stop();
    m_capture.reset();
    if (m_file && m_file->isOpen())
        m_file->close();
    m_recording = false;
}

bool MicrophoneRecorder::isRecording() const {
    std::lock_guard guard(m_meterLock);
    return m_recording && m_failure == Failure::none;
}

MicrophoneRecorder::Failure MicrophoneRecorder::failure() const {
    std::lock_guard guard(m_meterLock);
    return m_failure;
}

void MicrophoneRecorder::onBlock(const int16_t *samples, size_t count) {
    const bool written = m_file->write(samples, int64_t(count));
    // Saved at once, because the locking and notifying below may change errno.
    const int writeError = errno;
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    {
        std::lock_guard guard(m_meterLock);
        m_sumOfSquares += sum;
        m_sampleCount += int64_t(count);
        if (!m_gotAudio && written && count > 0) {
            m_gotAudio = true;
            m_firstAudio.notify_all();
        }
    }
    if (!written)
        failOnce(writeError == ENOSPC ? Failure::diskFull : Failure::writeFailed);
}

void MicrophoneRecorder::failOnce(Failure why) {
    {
        std::lock_guard guard(m_meterLock);
        // The first failure is kept: once the disk is full later blocks fail too, but neither the
        // reason nor the handler call is repeated.
        if (m_failure != Failure::none)
            return;
        m_failure = why;
        m_firstAudio.notify_all();
    }
    // Called with the lock released, so the handler can call failure() or isRecording(), which
    // take the same mutex.
    if (m_failureHandler)
        m_failureHandler();
}

float MicrophoneRecorder::averagePower() {
    std::lock_guard guard(m_meterLock);
    // Samples all at 16384 give a mean square of 0.25 and read about -6 dB. All zeros would mean a
    // logarithm of 0, so they read silencePower.
    if (m_sampleCount > 0) {
        // Full scale is 32768, so a full-scale square wave reads 0 dB.
        const double meanSquare = m_sumOfSquares / double(m_sampleCount) / (32768.0 * 32768.0);
        const double power = meanSquare > 0 ? 10.0 * std::log10(meanSquare) : silencePower;
        m_lastPower = float(std::clamp(power, double(silencePower), 0.0));
        // Starting again from zero makes the next reading cover new audio only.
        m_sumOfSquares = 0;
        m_sampleCount = 0;
    }
    return m_lastPower;
}

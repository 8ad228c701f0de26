/*
 * Records the microphone as a row of segments, one for each stretch between a start or resume and
 * the next pause, and lists them in a journal that a later launch can recover from. start() and
 * resume() open a segment through startSegment(); pause() closes it and adds its length to
 * m_finishedDuration; stop() pauses, tears down and has the journal join the files. System events
 * arrive in handle() and mostly end in pause(). Beside the open segment a call tap may run, and
 * updateCallCapture() decides on it whenever a condition changes.
 */
#include "capture/Recorder.h"

#include "capture/RecordingJournal.h"
#include "model/AppSettings.h"
#include "model/DocumentCoding.h"
#include "platform/files/RegularFile.h"
#include "platform/pulse/MicrophoneRecorder.h"
#include "platform/session/KeepAwake.h"
#include "platform/session/SystemEvents.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cmath>

const QString Recorder::microphoneOffText =
    QStringLiteral("Microphone access is off. Turn it on in your desktop's sound settings.");
const QString Recorder::couldNotStartText = QStringLiteral("Could not start recording.");
const QString Recorder::diskFullAtStartText = QStringLiteral(
    "Could not start recording because your disk is full. Free up some space, then try again.");
const QString Recorder::sleepReason = QStringLiteral("Paused because your computer went to sleep.");
const QString Recorder::displaySleepReason =
    QStringLiteral("Paused because your display went to sleep.");
const QString Recorder::userSwitchReason =
    QStringLiteral("Paused because you switched to another account.");
const QString Recorder::lockReason = QStringLiteral("Paused because your screen was locked.");
const QString Recorder::microphoneChangedReason =
    QStringLiteral("Paused because your microphone changed. Resume to continue with the new one.");
const QString Recorder::microphoneStoppedReason =
    QStringLiteral("Paused because the microphone stopped responding. Resume to try again.");
const QString Recorder::diskFullReason =
    QStringLiteral("Paused because your disk is full. Free up some space, then resume.");
const QString Recorder::recoveredReason =
    QStringLiteral("Recovered your unfinished recording. Resume to keep talking, or Stop & Save.");
const QString Recorder::restartFailedText = QStringLiteral(
    "Couldn't restart the microphone. Stop & Save keeps everything recorded so far.");
const QString Recorder::recoveredMicrophoneOffText = QStringLiteral(
    "Microphone access is off, so you can't resume. Stop & Save keeps what you recorded.");
const QString Recorder::speakersNotice =
    QStringLiteral("Switched to speakers: the microphone hears the call now.");
const QString Recorder::headphonesNotice =
    QStringLiteral("Switched to headphones: recording the call directly now.");
const QString Recorder::callAudioProblemText =
    QStringLiteral("Couldn't record the call audio, so only your microphone is being recorded.");

namespace {

const QString keepAwakeReason = QStringLiteral("Recording");
// Twenty ticks a second, for the level meter; the elapsed time moves in whole seconds.
constexpr int tickMs = 50;

// A steady clock, so that changing the system's date or time during a segment does not alter the
// measured duration.
double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Numbered one past the segments already listed: with two in the session the next is "-part3.caf".
// A failed start adds nothing to the list, so its number is used again.
QString segmentName(const RecordingSession &session) {
    return DocumentCoding::uuidText(session.id) + QStringLiteral("-part") +
           QString::number(session.segmentFiles.size() + 1) + QStringLiteral(".caf");
}

} // namespace

Recorder::Recorder(QObject *parent)
    : Recorder(SystemEvents::live(), DesktopBuses::standard(), parent) {}

Recorder::Recorder(std::unique_ptr<SystemEvents> events, DesktopBuses buses, QObject *parent)
    : QObject(parent), m_detectedOutput(SystemAudioTap::detectOutput()),
      m_events(std::move(events)), m_buses(std::move(buses)), m_clock(monotonicSeconds) {
    // The placeholder session: never saved, replaced by start or
    // resumeRecovered.
    m_session.startedAt = QDateTime::currentDateTimeUtc();
}

Recorder::~Recorder() {
    // Closes what is open so files end with their length; the journal
    // record stays for the next launch.
    teardown();
    if (m_recorder)
        m_recorder->stop();
}

// Setters notify only on a real change.

void Recorder::setIsRecording(bool value) {
    // The new value is stored before the signal goes out, so a slot that reads the property sees
    // the new one. The setters below work the same way.
    if (std::exchange(m_isRecording, value) != value)
        emit isRecordingChanged();
}

void Recorder::setIsPaused(bool value) {
    if (std::exchange(m_isPaused, value) != value)
        emit isPausedChanged();
}

void Recorder::setPauseReason(const QString &value) {
    if (std::exchange(m_pauseReason, value) != value)
        emit pauseReasonChanged();
}

void Recorder::setElapsed(double value) {
    const double old = std::exchange(m_elapsed, value);
    // NaN is unequal even to itself, so setting it notifies each time.
    if (old != value || std::isnan(value))
        emit elapsedChanged();
}

void Recorder::setLevel(float value) {
    const float old = std::exchange(m_level, value);
    if (old != value || std::isnan(value))
        emit levelChanged();
}

void Recorder::setErrorMessage(const QString &value) {
    if (std::exchange(m_errorMessage, value) != value)
        emit errorMessageChanged();
}

void Recorder::setRecordingCallAudio(bool value) {
    if (std::exchange(m_recordingCallAudio, value) != value)
        emit recordingCallAudioChanged();
}

void Recorder::setCallAudioProblem(const QString &value) {
    if (std::exchange(m_callAudioProblem, value) != value)
        emit callAudioProblemChanged();
}

void Recorder::setOutputNotice(const QString &value) {
    if (std::exchange(m_outputNotice, value) != value)
        emit outputNoticeChanged();
}

void Recorder::setDetectedOutput(Output value) {
    if (std::exchange(m_detectedOutput, value) != value)
        emit detectedOutputChanged();
}

void Recorder::setChosenOutput(std::optional<Output> value) {
    if (std::exchange(m_chosenOutput, value) != value)
        emit chosenOutputChanged();
}

QCoro::Task<bool> Recorder::requestMicrophone() {
    // The desktop asks no permission for the sound server's inputs; a
    // missing or failing input shows when the segment cannot start.
    co_return true;
}

QCoro::Task<> Recorder::start(std::optional<QUuid> mapId) {
    setErrorMessage({});
    // The recorder may be destroyed while the coroutine waits; self tells, after the wait, whether
    // its members may still be touched.
    QPointer<Recorder> self(this);
    const bool granted = co_await requestMicrophone();
    if (!self)
        co_return;
    if (!granted) {
        setErrorMessage(microphoneOffText);
        co_return;
    }
    RecordingSession session;
    session.mapId = mapId;
    session.startedAt = QDateTime::currentDateTimeUtc();
    m_session = session;
    // Detected afresh, as the output may have changed since construction; a choice made by hand
    // for an earlier recording does not carry over.
    setDetectedOutput(SystemAudioTap::detectOutput());
    setChosenOutput(std::nullopt);
    m_finishedDuration = 0;
    setElapsed(0);
    bool diskFull = false;
    // The timer and the observers start only once a segment is open, so a failed start leaves
    // nothing running and only sets the message.
    if (startSegment(&diskFull)) {
        setIsRecording(true);
        setIsPaused(false);
        // The segment opened before the recording counted as open, so its
        // call audio is decided now.
        updateCallCapture();
        startTimer();
        addObservers();
    } else {
        setErrorMessage(diskFull ? diskFullAtStartText : couldNotStartText);
    }
}

bool Recorder::startSegment(bool *diskFull) {
    const QString name = segmentName(m_session);
    const QString folder = RecordingJournal::journalFolder();
    auto recorder = std::make_unique<MicrophoneRecorder>(QDir(folder).filePath(name));
    // The stream's thread only schedules the report; the recorder checks
    // on the main thread that the failing segment is still the open one.
    QPointer<Recorder> self(this);
    MicrophoneRecorder *segment = recorder.get();
    recorder->setFailureHandler([self, segment] {
        QMetaObject::invokeMethod(
            self.data(),
            [self, segment] {
                if (!self || self->m_recorder.get() != segment)
                    return;
                // A full disk is no fault of the microphone: it says so.
                if (segment->failure() == MicrophoneRecorder::Failure::diskFull)
                    self->pause(diskFullReason);
                else if (self->m_events)
                    self->m_events->report(SystemEvent::microphoneStopped);
            },
            Qt::QueuedConnection);
    });
    // The journal lists the segment before its file exists: a crash at any
    // moment leaves no file that no record names, and a segment the
    // journal cannot list (a full disk) does not start.
    RecordingSession session = m_session;
    // The name goes into a copy. m_session takes it over only after the microphone runs, so each
    // failure path below leaves the session as it was.
    session.segmentFiles.append(name);
    int saveError = 0;
    if (!RecordingJournal::saveSession(session, folder, &saveError)) {
        // Callers may pass null when they do not care about the cause.
        if (diskFull)
            *diskFull = saveError == ENOSPC;
        return false;
    }
    // record() returns once audio flows, so the time counts from there.
    if (!recorder->record()) {
        if (diskFull)
            *diskFull = recorder->failure() == MicrophoneRecorder::Failure::diskFull;
        // Takes back the journal entry made above. If this was the first segment the whole record
        // goes, since it would name no audio; otherwise the record is written again with the
        // earlier segments only.
        if (m_session.segmentFiles.isEmpty())
            RegularFile::remove(RecordingJournal::recordPath(m_session, folder));
        else
            RecordingJournal::saveSession(m_session, folder);
        return false;
    }
    m_session = session;
    m_recorder = std::move(recorder);
    m_segmentStartedAt = now();
    // pause() lets go of this hold, so the computer is kept awake only while a segment is open.
    if (!m_awake)
        m_awake = KeepAwake::begin(m_buses, keepAwakeReason);
    updateCallCapture();
    return true;
}

void Recorder::startTimer() {
    if (m_timer)
        return;
    // A child of the recorder: it dies with it and never outlives it.
    m_timer = new QTimer(this);
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &Recorder::tick);
    m_timer->start();
}

// Maps -50 dB and below to 0 and 0 dB and above to 1, then blends 40% of that into the old level.
// From level 0, a power of -25 gives x = 0.5 and a level of 0.2; the same power again gives 0.32.
float Recorder::nextLevel(float level, float averagePower) {
    float x = (averagePower + 50.0f) / 50.0f;
    if (x < 0)
        x = 0;
    // The comparison above is false for NaN, so it is caught here and counts as full level.
    if (x >= 1 || std::isnan(x))
        x = 1;
    const float c = 0.6f * level + 0.4f * x;
    // Steps of 0.01 or less are dropped to spare the views needless updates, except that a blend
    // below 0.01 goes straight to 0.
    if (std::fabs(c - level) > 0.01f || (c < 0.01f && level != 0))
        return c < 0.01f ? 0.0f : c;
    return level;
}

void Recorder::tick() {
    if (m_isPaused || !m_segmentStartedAt)
        return;
    // Rounded down so that the property changes once a second, not on each tick: 12.4 seconds
    // finished plus 3.9 in the open segment shows 16. pause() sets the exact sum instead.
    setElapsed(std::floor(m_finishedDuration + (now() - *m_segmentStartedAt)));
    if (!m_recorder || !m_recorder->isRecording())
        return;
    const float next = nextLevel(m_level, m_recorder->averagePower());
    if (next != m_level)
        setLevel(next);
}

QCoro::Task<Recorder::Audio> Recorder::stop(QString audioFolder) {
    if (!m_isRecording)
        co_return Audio{};
    // Closes the open segment and counts its time; the files must be complete before they are
    // joined. When already paused this does nothing.
    pause();
    teardown();
    // Cleared before the wait below, so a second stop() meanwhile returns an empty Audio instead
    // of joining the same files again.
    setIsRecording(false);
    setIsPaused(false);
    m_ended = true;
    // Copied because the recorder may be gone when the join is done; after the wait only locals
    // are used.
    const double finished = m_finishedDuration;
    const RecordingSession session = m_session;
    const RecordingJournal::FinalizedSession joined =
        co_await RecordingJournal::finalizeSession(session, audioFolder);
    Audio audio;
    audio.files = joined.files;
    // The longer of the two counts: 58.2 seconds joined against 60.0 measured gives 60.0. For a
    // recovered session stopped before its duration was known, the joined length is what carries
    // the recovered time.
    audio.duration = std::max(joined.duration, finished);
    co_return audio;
}

void Recorder::discard() {
    if (m_recorder) {
        m_recorder->stop();
        m_recorder.reset();
    }
    stopCallTap();
    m_awake.reset();
    teardown();
    // Comes after the microphone and the call tap are closed, so that nothing is still writing to
    // the session's files when they are discarded.
    RecordingJournal::discardSession(m_session);
    m_ended = true;
    setIsRecording(false);
    setIsPaused(false);
    setLevel(0);
}

// Does nothing when already paused, so the first reason stays: if sleep pauses the recording and a
// screen lock follows, the sleep text remains.
void Recorder::pause(const QString &reason) {
    if (!m_isRecording || m_isPaused)
        return;
    if (m_segmentStartedAt)
        m_finishedDuration += now() - *m_segmentStartedAt;
    // Cleared once its time has been added, so that the same stretch cannot be counted twice and
    // tick() has nothing to measure.
    m_segmentStartedAt.reset();
    if (m_recorder) {
        m_recorder->stop();
        m_recorder.reset();
    }
    stopCallTap();
    m_awake.reset();
    setElapsed(m_finishedDuration);
    setLevel(0);
    setIsPaused(true);
    setPauseReason(reason);
}

void Recorder::resume() {
    // While a recovered session is still being adopted its duration is not
    // known yet; the screen shows it paused until then.
    if (!m_isRecording || !m_isPaused || m_adopting)
        return;
    setErrorMessage({});
    if (startSegment()) {
        setIsPaused(false);
        setPauseReason({});
        // As at start: the segment opened while the recording still counted
        // as paused.
        updateCallCapture();
    } else {
        // The recording stays paused with its reason and its earlier segments, so the user can try
        // again or stop and save.
        setErrorMessage(restartFailedText);
    }
}

void Recorder::addObservers() {
    if (m_observing || !m_events)
        return;
    // Makes repeated calls harmless: a second connection would deliver each event twice. The
    // connection precedes start() so that an event raised during it is not missed.
    m_observing = true;
    connect(m_events.get(), &SystemEvents::occurred, this, &Recorder::handle);
    m_events->start();
}

void Recorder::handle(SystemEvent event) {
    switch (event) {
    case SystemEvent::willSleep:
        pause(sleepReason);
        break;
    case SystemEvent::displaySleep:
        pause(displaySleepReason);
        break;
    case SystemEvent::sessionInactive:
        pause(userSwitchReason);
        break;
    case SystemEvent::screenLocked:
        pause(lockReason);
        break;
    case SystemEvent::inputChanged:
        pause(microphoneChangedReason);
        break;
    case SystemEvent::microphoneStopped:
        pause(microphoneStoppedReason);
        break;
    case SystemEvent::outputChanged:
    case SystemEvent::outputPortChanged:
        // The sound server's watcher already follows the new output's port.
        outputChanged();
        break;
    }
}

// Can run more than once, since each part checks whether it is still there; discard() and the
// destructor rely on that. It leaves the microphone alone, which the callers close themselves.
void Recorder::teardown() {
    stopCallTap();
    m_awake.reset();
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
    if (m_observing) {
        m_observing = false;
        disconnect(m_events.get(), &SystemEvents::occurred, this, &Recorder::handle);
        m_events->stop();
    }
}

QCoro::Task<> Recorder::resumeRecovered(RecordingSession session) {
    setErrorMessage({});
    m_session = session;
    // Open (and paused) before the first wait, so that a Stop in the
    // meantime joins the recovered audio instead of returning nothing.
    m_adopting = true;
    setIsRecording(true);
    setIsPaused(true);
    setPauseReason(recoveredReason);
    QPointer<Recorder> self(this);
    const double duration = co_await RecordingJournal::sessionDuration(session);
    if (!self)
        co_return;
    m_adopting = false;
    // Set by stop() and discard(). If either ran during the wait, going on would start a timer and
    // observers for a recording that is over.
    if (m_ended)
        co_return;
    // Later segments add to this, so the elapsed time continues from the recovered length.
    m_finishedDuration = duration;
    setElapsed(duration);
    startTimer();
    addObservers();
    const bool granted = co_await requestMicrophone();
    if (!self || m_ended)
        co_return;
    if (!granted)
        setErrorMessage(recoveredMicrophoneOffText);
}

void Recorder::setMeetingMode(std::optional<bool> on) {
    // Only stores the value; an open tap is left as it is until updateCallCapture() next runs.
    m_meetingMode = on;
}

bool Recorder::wantsCallAudio() {
    return AppSettings::shared().recordCallAudio();
}

// Brings the tap in line with the current state, so it can be called after any change. An open tap
// that is still wanted is left alone, which keeps one clip from being split in two. On speakers no
// tap is needed, because the microphone hears the call.
void Recorder::updateCallCapture() {
    if (meetingMode() && effectiveOutput() == Output::headphones && m_isRecording && !m_isPaused &&
        m_recorder) {
        if (!m_callTap)
            startCallTap();
        return;
    }
    if (m_callTap)
        stopCallTap();
}

void Recorder::startCallTap() {
    if (m_session.segmentFiles.isEmpty())
        return;
    const QString part = m_session.segmentFiles.last();
    // How far into the segment the clip begins, so that the join can place it: a tap opened 12.5
    // seconds after the segment gets 12.5.
    double offset = m_segmentStartedAt ? now() - *m_segmentStartedAt : 0;
    if (offset < 0)
        offset = 0;
    // Counts the clips this segment already has. If "X-part2.caf" has one, the next is
    // "X-part2-call2.caf", so switching outputs back and forth within a segment overwrites
    // nothing.
    int number = 1;
    for (const CallClip &clip : m_session.callClips.value_or(QList<CallClip>()))
        if (clip.part == part)
            ++number;
    QString stem = part;
    if (stem.endsWith(QLatin1String(".caf")))
        stem.chop(4);
    const QString name =
        stem + QStringLiteral("-call") + QString::number(number) + QStringLiteral(".caf");
    const QString folder = RecordingJournal::journalFolder();
    const QString path = QDir(folder).filePath(name);

    auto tap = std::make_unique<SystemAudioTap>();
    if (!tap->start(path)) {
        tap->stop();
        tap.reset();
        // Whatever the failed start left is no clip of this session.
        RegularFile::remove(path);
        setRecordingCallAudio(false);
        // The microphone segment goes on regardless, and as m_callTap stays empty the next
        // updateCallCapture() tries again.
        setCallAudioProblem(callAudioProblemText);
        return;
    }
    m_callTap = std::move(tap);
    if (!m_session.callClips)
        m_session.callClips = QList<CallClip>();
    // Listed only once the tap runs, so the session names no clip whose start failed.
    m_session.callClips->append(CallClip{part, name, offset});
    RecordingJournal::saveSession(m_session, folder);
    setRecordingCallAudio(true);
    setCallAudioProblem({});
}

void Recorder::stopCallTap() {
    if (m_callTap)
        m_callTap->stop();
    m_callTap.reset();
    setRecordingCallAudio(false);
}

void Recorder::chooseOutput(Output output) {
    // Choosing what is detected anyway clears the choice, so a stored choice differs from the
    // detected output at the time it is made.
    setChosenOutput(output == m_detectedOutput ? std::nullopt : std::optional<Output>(output));
    updateCallCapture();
}

bool Recorder::callAudioOnSpeakers() const {
    return meetingMode() && effectiveOutput() == Output::speakers;
}

void Recorder::outputChanged() {
    const Output detected = SystemAudioTap::detectOutput();
    // With a choice in force the event is handled even if the detected output is the same, because
    // any reported change ends that choice.
    if (detected == m_detectedOutput && !m_chosenOutput)
        return;
    // Read before the setters below, so the notice compares old with new. If the user had chosen
    // headphones and headphones are now detected, nothing changes in effect and no notice appears.
    const Output before = effectiveOutput();
    setDetectedOutput(detected);
    setChosenOutput(std::nullopt);
    if (m_isRecording && meetingMode() && detected != before)
        setOutputNotice(detected == Output::speakers ? speakersNotice : headphonesNotice);
    updateCallCapture();
}

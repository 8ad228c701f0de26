#pragma once

#include "capture/RecordingSession.h"
#include "capture/SystemAudioTap.h"
#include "platform/session/DesktopBuses.h"
#include "platform/session/SystemEvent.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KeepAwake;
class MicrophoneRecorder;
class QTimer;
class SystemEvents;

// Records one session from the microphone: one segment file per stretch
// between a start (or resume) and the next pause, with the session's journal
// record rewritten after every new segment and call clip, so that a crash
// loses at most what was still in flight. While a segment records the
// computer and its display stay awake, and in Meeting Mode the call audio is
// captured into clips while it plays in headphones.
//
// Confined to the main thread. The desktop's events (sleep, display sleep,
// a user switch, a lock, device changes, a failing input stream) reach it
// through one SystemEvents object, installed while a recording is open.
class Recorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(QString pauseReason READ pauseReason NOTIFY pauseReasonChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool recordingCallAudio READ recordingCallAudio NOTIFY recordingCallAudioChanged)
    Q_PROPERTY(QString callAudioProblem READ callAudioProblem WRITE setCallAudioProblem NOTIFY
                   callAudioProblemChanged)
    Q_PROPERTY(
        QString outputNotice READ outputNotice WRITE setOutputNotice NOTIFY outputNoticeChanged)

public:
    using Output = SystemAudioTap::Output;

    // What stop() hands back: the audio files now in the given folder and
    // the recording's duration in seconds.
    struct Audio {
        QStringList files;
        double duration = 0;
    };

    // Texts for the user.
    static const QString microphoneOffText;
    static const QString couldNotStartText;
    // The same when the disk has no room for the recording.
    static const QString diskFullAtStartText;
    static const QString sleepReason;
    static const QString displaySleepReason;
    static const QString userSwitchReason;
    static const QString lockReason;
    static const QString microphoneChangedReason;
    static const QString microphoneStoppedReason;
    static const QString diskFullReason;
    static const QString recoveredReason;
    static const QString restartFailedText;
    static const QString recoveredMicrophoneOffText;
    static const QString speakersNotice;
    static const QString headphonesNotice;
    static const QString callAudioProblemText;

    // A recorder that listens to the desktop (SystemEvents::live()).
    explicit Recorder(QObject *parent = nullptr);
    // A recorder whose desktop events come from `events` and whose
    // keep-awake requests go to `buses`.
    Recorder(std::unique_ptr<SystemEvents> events, DesktopBuses buses, QObject *parent = nullptr);
    ~Recorder() override;

    bool isRecording() const { return m_isRecording; }
    bool isPaused() const { return m_isPaused; }
    QString pauseReason() const { return m_pauseReason; } // empty: none
    double elapsed() const { return m_elapsed; }
    float level() const { return m_level; }
    QString errorMessage() const { return m_errorMessage; }
    bool recordingCallAudio() const { return m_recordingCallAudio; }
    QString callAudioProblem() const { return m_callAudioProblem; }
    Output detectedOutput() const { return m_detectedOutput; }
    std::optional<Output> chosenOutput() const { return m_chosenOutput; }
    QString outputNotice() const { return m_outputNotice; }
    // The recording screen clears these once shown.
    void setCallAudioProblem(const QString &text);
    void setOutputNotice(const QString &text);

    // The session being recorded (a placeholder before start).
    const RecordingSession &session() const { return m_session; }

    // Starts a new session adding to mapId (none: a new document).
    QCoro::Task<> start(std::optional<QUuid> mapId = std::nullopt);
    // Continues a session found in the journal at launch, paused.
    QCoro::Task<> resumeRecovered(RecordingSession session);
    // An empty reason is a pause the user asked for.
    Q_INVOKABLE void pause(const QString &reason = QString());
    Q_INVOKABLE void resume();
    // Ends the recording and joins its audio into audioFolder.
    QCoro::Task<Audio> stop(QString audioFolder);
    // Ends the recording and throws its files away.
    Q_INVOKABLE void discard();

    // Meeting Mode: the "recordCallAudio" setting, read anew every time.
    static bool wantsCallAudio();
    // Meeting Mode for this recorder alone, in place of the setting (none:
    // follow the setting). A run of the command-line tool takes it as an
    // argument, so the user's setting is never written.
    void setMeetingMode(std::optional<bool> on);
    void chooseOutput(Output output);
    Q_INVOKABLE void updateCallCapture();
    Q_INVOKABLE bool callAudioOnSpeakers() const;

    // The smoothing step of the meter: the next level from the current one
    // and a power reading in dB; returns the current level when the change
    // would not show.
    static float nextLevel(float level, float averagePower);

    // For tests: the clock that times segments, in seconds.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

signals:
    void isRecordingChanged();
    void isPausedChanged();
    void pauseReasonChanged();
    void elapsedChanged();
    void levelChanged();
    void errorMessageChanged();
    void recordingCallAudioChanged();
    void callAudioProblemChanged();
    void detectedOutputChanged();
    void chosenOutputChanged();
    void outputNoticeChanged();

private:
    QCoro::Task<bool> requestMicrophone();
    // False when the segment could not start; *diskFull tells whether the
    // disk had no room for it.
    bool startSegment(bool *diskFull = nullptr);
    void startTimer();
    void tick();
    void addObservers();
    void teardown();
    void handle(SystemEvent event);
    void startCallTap();
    void stopCallTap();
    void outputChanged();
    Output effectiveOutput() const { return m_chosenOutput.value_or(m_detectedOutput); }
    bool meetingMode() const { return m_meetingMode.value_or(wantsCallAudio()); }
    double now() const { return m_clock(); }

    void setIsRecording(bool value);
    void setIsPaused(bool value);
    void setPauseReason(const QString &value);
    void setElapsed(double value);
    void setLevel(float value);
    void setErrorMessage(const QString &value);
    void setRecordingCallAudio(bool value);
    void setDetectedOutput(Output value);
    void setChosenOutput(std::optional<Output> value);

    // Observable.
    bool m_isRecording = false;
    bool m_isPaused = false;
    QString m_pauseReason;
    double m_elapsed = 0;
    float m_level = 0;
    QString m_errorMessage;
    bool m_recordingCallAudio = false;
    QString m_callAudioProblem;
    Output m_detectedOutput;
    std::optional<Output> m_chosenOutput;
    QString m_outputNotice;

    // Private.
    std::unique_ptr<MicrophoneRecorder> m_recorder;
    std::unique_ptr<SystemAudioTap> m_callTap;
    std::unique_ptr<KeepAwake> m_awake;
    RecordingSession m_session;
    double m_finishedDuration = 0;
    std::optional<double> m_segmentStartedAt;
    QTimer *m_timer = nullptr;
    std::unique_ptr<SystemEvents> m_events;
    bool m_observing = false;
    DesktopBuses m_buses;
    std::function<double()> m_clock;
    // Set while a recovered session is being adopted, and once the session
    // ended: late steps of an adoption must not reopen it.
    bool m_adopting = false;
    bool m_ended = false;
    std::optional<bool> m_meetingMode;
};

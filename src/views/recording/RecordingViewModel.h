#pragma once

#include "capture/Recorder.h"
#include "views/StoreConnection.h"
#include "views/recording/FloatingRecorder.h"
#include "views/recording/MeetingModeControls.h"
#include "views/recording/RecordingTarget.h"
#include "views/recording/SpokenLanguageChoice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class MindMapStore;
class QQmlEngine;

// The recording screen's state and rules. It owns the screen's recorder,
// starts (or resumes) the recording once the screen is shown, registers it
// with the store as the active recording, runs the floating widget while it
// records, and ends the screen by Stop & Save or a discard, calling finish
// exactly once. Confined to the main thread.
class RecordingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordingTarget target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(Recorder *recorder READ recorder CONSTANT)
    Q_PROPERTY(MeetingModeControls *meetingMode READ meetingMode CONSTANT)
    Q_PROPERTY(SpokenLanguageChoice *language READ language CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool confirmingDiscard READ isConfirmingDiscard NOTIFY changed)
    Q_PROPERTY(bool starting READ isStarting NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString titleLabel READ titleLabel NOTIFY changed)
    Q_PROPERTY(qreal titleTracking READ titleTracking NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(qreal statusTracking READ statusTracking NOTIFY changed)
    // The status line is blue (paused) rather than red.
    Q_PROPERTY(bool statusPaused READ isPaused NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(bool dotActive READ dotActive NOTIFY changed)
    Q_PROPERTY(bool paused READ isPaused NOTIFY changed)
    Q_PROPERTY(qreal levelDiameter READ levelDiameter NOTIFY levelChanged)
    Q_PROPERTY(QString levelTooltip READ levelTooltip NOTIFY changed)
    Q_PROPERTY(QString pauseButtonText READ pauseButtonText NOTIFY changed)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)
    Q_PROPERTY(bool canPauseOrResume READ canPauseOrResume NOTIFY changed)
    Q_PROPERTY(bool canStop READ canPauseOrResume NOTIFY changed)
    Q_PROPERTY(QString discardMessage READ discardMessage NOTIFY changed)
    Q_PROPERTY(QString confirmDiscardText READ confirmDiscardText NOTIFY changed)
    Q_PROPERTY(QString pauseReason READ pauseReason NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool widgetRunning READ widgetRunning NOTIFY changed)
    // The floating widget of this recording, while it runs.
    Q_PROPERTY(FloatingRecorder *floating READ floating NOTIFY changed)

public:
    // Below this many recorded seconds a recording is dropped without
    // asking; from it on it is kept in the Trash.
    static constexpr double keepThreshold = 3.0;

    // How the recording begins: Recorder::start or resumeRecovered by default.
    using Starter = std::function<QCoro::Task<>(Recorder &, RecordingTarget)>;

    // On the shared store, with a recorder of its own.
    explicit RecordingViewModel(QObject *parent = nullptr);
    // On the given store, for its whole life, with the given recorder.
    RecordingViewModel(MindMapStore &store, std::unique_ptr<Recorder> recorder,
                       QObject *parent = nullptr);
    // Leaving: handleDisappear.
    ~RecordingViewModel() override;

    const RecordingTarget &target() const { return m_target; }
    // Only before start.
    void setTarget(const RecordingTarget &target);
    Recorder *recorder() const { return m_recorder.get(); }
    MeetingModeControls *meetingMode() const { return m_meetingMode; }
    SpokenLanguageChoice *language() const { return m_language; }
    QVariantMap texts() const;

    bool isSaving() const { return m_saving; }
    bool isConfirmingDiscard() const { return m_confirmingDiscard; }
    bool isStarting() const { return m_starting; }
    QString titleText() const;
    QString titleLabel() const;
    qreal titleTracking() const;
    QString statusText() const;
    QString statusLabel() const;
    qreal statusTracking() const;
    bool isPaused() const;
    QString elapsedText() const;
    bool dotActive() const;
    qreal levelDiameter() const;
    QString levelTooltip() const;
    QString pauseButtonText() const;
    bool canCancel() const;
    bool canPauseOrResume() const;
    QString discardMessage() const;
    QString confirmDiscardText() const;
    QString pauseReason() const;
    QString errorMessage() const;
    bool widgetRunning() const;
    FloatingRecorder *floating() const { return m_floating.get(); }

    // The start task: starts or resumes once, then registers the recording
    // and starts the widget. Later calls do nothing.
    QCoro::Task<> startOrResume();
    Q_INVOKABLE void start();
    // The level control.
    Q_INVOKABLE void togglePause();
    // The Pause/Resume button.
    Q_INVOKABLE void pauseOrResume();
    // Stop & Save, from the button row or the widget.
    Q_INVOKABLE void finishRecording();
    // Cancel: asks first from keepThreshold on, else discards at once.
    Q_INVOKABLE void cancelRecording();
    // Keep Recording: back to the button row.
    Q_INVOKABLE void keepRecording();
    // Ends the recording without filing it.
    Q_INVOKABLE void discardRecording();
    // The screen leaves the window: a recording still registered is filed
    // by the store.
    Q_INVOKABLE void handleDisappear();

    // For looking at one state of the screen (--screen recording:PART):
    // "paused" pauses once recording, "meeting" turns Meeting Mode on,
    // "discard" asks about discarding once 3 s are recorded.
    Q_INVOKABLE void openPart(const QString &part);

    // For tests.
    void setStarter(Starter starter) { m_starter = std::move(starter); }
    void setWidgetEngine(QQmlEngine *engine) { m_widgetEngine = engine; }

signals:
    void targetChanged();
    void changed();
    void levelChanged();
    // The screen is done: with the id (upper-case text) of the document that
    // received the recording, or empty after a discard. Emitted once.
    void finished(const QString &mapId);

private:
    // Stops the recording and files it (keep) or trashes it, then finishes
    // the screen.
    QCoro::Task<> endTask(bool keep);
    void setSaving(bool value);
    void setConfirmingDiscard(bool value);
    void setStarting(bool value);
    void startWidget();
    void stopWidget();
    bool ownsActiveRecording() const;
    void clearActiveRecording();
    void finish(const std::optional<QUuid> &mapId);
    bool adoptingResume() const { return m_starting && m_target.resume; }

    StoreConnection m_store{this};
    RecordingTarget m_target;
    // Shared with the tasks that stop it, so that it lives until they end.
    std::shared_ptr<Recorder> m_recorder;
    MeetingModeControls *m_meetingMode = nullptr;
    SpokenLanguageChoice *m_language = nullptr;
    std::unique_ptr<FloatingRecorder> m_floating;
    Starter m_starter;
    QQmlEngine *m_widgetEngine = nullptr;
    bool m_saving = false;
    bool m_confirmingDiscard = false;
    bool m_starting = false;
    bool m_started = false;
    // The screen was left (or cancelled) while the start task waited.
    bool m_abandoned = false;
    bool m_finished = false;
};

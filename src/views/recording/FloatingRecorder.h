#pragma once

#include "capture/Recorder.h"
#include "views/StoreConnection.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

class MindMapStore;
class QQmlEngine;

// The small panel that floats above every window while a recording runs and
// the application is not in front (or shows no ordinary window): the level,
// the time, the status, pause and resume, Stop & Save and a way back to the
// application. It never takes the keyboard focus nor activates the
// application, so it can be used from inside another program. The panel is
// made on its first show, kept while hidden and dropped by stop(); its
// position is kept in "recordingWidgetOrigin".
//
// Confined to the main thread.
class FloatingRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The recording screen makes it.")
    Q_PROPERTY(Recorder *recorder READ recorder CONSTANT)
    // Recording and not paused.
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(bool paused READ isPaused NOTIFY changed)
    Q_PROPERTY(bool canControl READ canControl NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(qreal statusTracking READ statusTracking NOTIFY changed)
    Q_PROPERTY(QString textsTooltip READ textsTooltip NOTIFY changed)
    Q_PROPERTY(QString pauseTooltip READ pauseTooltip NOTIFY changed)
    Q_PROPERTY(QString stopTooltip READ stopTooltip CONSTANT)
    Q_PROPERTY(QString openTooltip READ openTooltip CONSTANT)
    Q_PROPERTY(qreal ringDiameter READ ringDiameter NOTIFY levelChanged)

public:
    static constexpr QSize panelSize{268, 64};

    // onStop is the recording screen's Stop & Save. Without an engine no
    // panel is ever made (the rules still run).
    FloatingRecorder(Recorder &recorder, std::function<void()> onStop, QQmlEngine *engine,
                     MindMapStore *store = nullptr, QObject *parent = nullptr);
    ~FloatingRecorder() override;

    Recorder *recorder() const { return &m_recorder; }
    bool isActive() const;
    bool isPaused() const { return m_recorder.isPaused(); }
    bool canControl() const { return m_recorder.isRecording(); }
    QString elapsedText() const;
    QString statusText() const;
    QString statusLabel() const;
    qreal statusTracking() const;
    QString textsTooltip() const;
    QString pauseTooltip() const;
    QString stopTooltip() const;
    QString openTooltip() const;
    qreal ringDiameter() const;

    // Starts following the application's state and applies the rule once.
    void start();
    // Stops following it and drops the panel; the saved position stays.
    void stop();
    bool isStarted() const { return m_started; }

    // Shows the panel or hides it, as the rule says.
    void updatePanelVisibility();
    // The panel, made on first use (nothing without an engine).
    QQuickWindow *makePanel();
    QQuickWindow *panel() const { return m_panel; }
    // Where a new panel goes: the saved position when it lies on a screen
    // (up to 20 points outside its available area), else 24 points in from
    // the top-right corner of the primary screen's available area.
    static QPoint initialPanelOrigin(QSize size);
    // The same for given screens' available areas and primary screen.
    static QPoint initialPanelOrigin(QSize size, const std::optional<QString> &saved,
                                     const QList<QRect> &screens, std::optional<QRect> primary);
    // The text form of a point, "{x, y}", and back.
    static QString pointText(QPoint point);
    static std::optional<QPoint> pointFromText(const QString &text);

    // The widget's actions.
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stopAndSave();
    Q_INVOKABLE void openApp();
    // A drag of the panel, at the pointer's position on the screen; ended
    // stores the panel's position.
    Q_INVOKABLE void handleDrag(bool ended, QPointF globalPosition);
    // Whether the pointer has moved far enough from where it was pressed
    // for a drag to begin.
    Q_INVOKABLE bool isDragStart(QPointF pressed, QPointF now) const;

signals:
    void changed();
    void levelChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsOrdinaryWindow() const;

    Recorder &m_recorder;
    std::function<void()> m_onStop;
    QPointer<QQmlEngine> m_engine;
    StoreConnection m_store;
    QPointer<QQuickWindow> m_panel;
    // A dropped panel whose deletion waits for the event loop (it may be
    // the one whose button stopped this controller).
    QPointer<QQuickWindow> m_dropped;
    bool m_started = false;
    std::optional<std::pair<QPointF, QPoint>> m_dragStart;
};

/*
 * Decides when the small recording panel is on screen and gives it its texts and actions. start()
 * hooks the application's state changes and an event filter; both lead to updatePanelVisibility(),
 * which hides the panel or has makePanel() build it before showing it. The panel gets this object
 * as its controller, through which it can read values worked out on demand from the recorder.
 * stop() undoes the hooks and drops the panel, and start() may follow it again.
 */
#include "views/recording/FloatingRecorder.h"

#include "model/AppSettings.h"
#include "platform/windowing/StickyWindow.h"
#include "store/MindMapStore.h"
#include "ui/theme/FramePacer.h"
#include "views/Logging.h"
#include "views/recording/RecordingTexts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

const QUrl panelSource(QStringLiteral("qrc:/Quillory/views/recording/FloatingPanel.qml"));
constexpr int cornerMargin = 24;
// Tolerance on each side of a screen's available area, so a panel dragged slightly past an edge
// still keeps its saved place.
constexpr int screenSlack = 20;

// A window the user works in: not a tool, popup or tooltip.
bool isOrdinary(const QWindow *window) {
    // type() leaves out the window hints, so a dialog with extra flags still matches, while the
    // panel, a Qt::Tool, does not.
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

// The recorder is held by reference and must outlive this object. Only change signals are wired
// here; no panel appears before start().
FloatingRecorder::FloatingRecorder(Recorder &recorder, std::function<void()> onStop,
                                   QQmlEngine *engine, MindMapStore *store, QObject *parent)
    : QObject(parent), m_recorder(recorder), m_onStop(std::move(onStop)), m_engine(engine),
      m_store(this) {
    for (auto signal :
         {&Recorder::isRecordingChanged, &Recorder::isPausedChanged, &Recorder::pauseReasonChanged,
          &Recorder::elapsedChanged, &Recorder::recordingCallAudioChanged})
        connect(&recorder, signal, this, &FloatingRecorder::changed);
    // Kept apart from changed(), so a level update re-evaluates only ringDiameter and not every
    // text of the panel.
    connect(&recorder, &Recorder::levelChanged, this, &FloatingRecorder::levelChanged);
    // statusText() asks the static wantsCallAudio(), so a change of the setting has to refresh the
    // bindings as well.
    connect(&AppSettings::shared(), &AppSettings::recordCallAudioChanged, this,
            &FloatingRecorder::changed);
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &FloatingRecorder::changed);
    m_store.set(store);
}

FloatingRecorder::~FloatingRecorder() {
    // stop() moves a live panel into m_dropped and only schedules its deletion; the delete below
    // ends it while this object still exists. If there was no panel, or the event loop has already
    // removed it, the QPointer is null and the delete does nothing.
    stop();
    // Its bindings read this controller.
    delete m_dropped.data();
}

// ---- what the widget shows

bool FloatingRecorder::isActive() const {
    return m_recorder.isRecording() && !m_recorder.isPaused();
}

QString FloatingRecorder::elapsedText() const {
    return RecordingTexts::formatElapsed(m_recorder.elapsed());
}

// The order of the checks sets the priority: not recording wins over paused, and paused over the
// call-audio states. With a recording running, wantsCallAudio() true and recordingCallAudio()
// false, the result is "Rec · Mic (Speakers)".
QString FloatingRecorder::statusText() const {
    if (!m_recorder.isRecording())
        return RecordingTexts::saving;
    if (m_recorder.isPaused())
        return RecordingTexts::paused;
    if (m_recorder.recordingCallAudio())
        return RecordingTexts::recordingMicAndCall;
    if (Recorder::wantsCallAudio())
        return RecordingTexts::recordingMicOnSpeakers;
    return RecordingTexts::recording;
}

QString FloatingRecorder::statusLabel() const {
    return RecordingTexts::shortLabel(m_store.appTheme(), statusText());
}

qreal FloatingRecorder::statusTracking() const {
    return RecordingTexts::tracking(m_store.appTheme(), 1);
}

QString FloatingRecorder::textsTooltip() const {
    return m_recorder.pauseReason().isEmpty() ? RecordingTexts::widgetTooltip
                                              : m_recorder.pauseReason();
}

QString FloatingRecorder::pauseTooltip() const {
    return m_recorder.isPaused() ? RecordingTexts::resumeRecording : RecordingTexts::pauseRecording;
}

QString FloatingRecorder::stopTooltip() const {
    return RecordingTexts::stopAndSave;
}

QString FloatingRecorder::openTooltip() const {
    return RecordingTexts::openTooltip;
}

// Maps a level from 0 to 1 linearly onto a diameter from 16 to 30, so 0.5 gives 23. A level that
// is not finite counts as 0, because a NaN would pass through std::clamp and end up in the panel's
// geometry.
qreal FloatingRecorder::ringDiameter() const {
    const float level = m_recorder.level();
    const qreal clamped = std::isfinite(level) ? std::clamp<qreal>(level, 0, 1) : 0;
    return clamped * 14 + 16;
}

// ---- showing and hiding

void FloatingRecorder::start() {
    // A second start() would otherwise connect the state signal twice and run the rule twice for
    // each change.
    if (m_started)
        return;
    m_started = true;
    // The application becoming active or not, and its windows being
    // minimized, restored, hidden or shown (the desktop has no hiding of a
    // whole application; a hidden window stands for it).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &FloatingRecorder::updatePanelVisibility);
    // A filter on the application object sees the events of all main-thread objects, so windows
    // made later are covered without being registered.
    qGuiApp->installEventFilter(this);
    // The hooks report only later changes, so the present state is applied here.
    updatePanelVisibility();
}

// Can be called repeatedly or without start(), as each half checks whether it has anything to
// undo. Clearing m_started also makes a queued updatePanelVisibility() return early instead of
// building a new panel.
void FloatingRecorder::stop() {
    if (m_started) {
        m_started = false;
        // Null once the application object is gone, which can be the case when this runs from a
        // late destructor.
        if (qGuiApp) {
            disconnect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                       &FloatingRecorder::updatePanelVisibility);
            qGuiApp->removeEventFilter(this);
        }
    }
    if (m_panel) {
        // Emptying m_panel at once lets a later start() build a fresh panel while the old one
        // still waits for its deletion.
        m_dropped = m_panel;
        m_panel = nullptr;
        m_dropped->hide();
        m_dropped->deleteLater();
    }
}

// Only observes: it returns false so that each event still reaches its receiver. The panel is left
// out, so showing or hiding it does not trigger the rule again. Several events in a row may queue
// several runs, which is harmless because the rule looks only at the current state.
bool FloatingRecorder::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto *window = qobject_cast<QWindow *>(watched);
            window && window != m_panel && isOrdinary(window))
            // After the change has taken effect.
            QMetaObject::invokeMethod(this, &FloatingRecorder::updatePanelVisibility,
                                      Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

bool FloatingRecorder::showsOrdinaryWindow() const {
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // The states are flags, so testing the bit also finds a window that is both maximized and
        // minimized.
        if (window == m_panel || !window->isVisible() ||
            (window->windowStates() & Qt::WindowMinimized))
            continue;
        if (isOrdinary(window))
            return true;
    }
    return false;
}

// The panel is hidden only while the application is active and also shows an ordinary window. If
// the application is active but its only window is minimized, the panel appears.
void FloatingRecorder::updatePanelVisibility() {
    if (!m_started)
        return;
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && showsOrdinaryWindow()) {
        // Hiding keeps the panel and its place for the next show; none is built just to be hidden.
        if (m_panel)
            m_panel->hide();
        return;
    }
    if (QQuickWindow *panel = makePanel()) {
        panel->show();
        panel->raise();
    }
}

// Returns null without an engine or when the QML does not yield a window. m_panel is set only at
// the end, so after such a failure the next call tries again.
QQuickWindow *FloatingRecorder::makePanel() {
    if (m_panel || !m_engine)
        return m_panel;
    QQmlComponent component(m_engine, panelSource);
    // Passed as an initial property, the controller is in place before the panel's bindings are
    // first evaluated.
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(this)}});
    // The cast gives null both when nothing was created and when the root object is not a window;
    // in the second case the object exists and has to be deleted here.
    auto *panel = qobject_cast<QQuickWindow *>(made);
    if (!panel) {
        qCWarning(viewsLog, "%s", qPrintable(component.errorString()));
        delete made;
        return nullptr;
    }
    // Keeps the QML engine from garbage-collecting the panel, whose life ends through stop() or
    // the destructor.
    QQmlEngine::setObjectOwnership(panel, QQmlEngine::CppOwnership);
    // Qt::Tool also makes isOrdinary() reject the panel, so it never counts as one of the
    // application's working windows.
    panel->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                    Qt::WindowDoesNotAcceptFocus);
    panel->resize(panelSize);
    panel->setPosition(initialPanelOrigin(panelSize));
    // On every workspace, where the desktop allows it.
    StickyWindow::makeSticky(panel);
    FramePacer::pace(panel);
    m_panel = panel;
    return panel;
}

// ---- position

QString FloatingRecorder::pointText(QPoint point) {
    return QStringLiteral("{%1, %2}").arg(point.x()).arg(point.y());
}

// Accepts signs, fractions and spaces but no exponents, and rounds halves away from zero: "{100.5,
// -20}" gives (101, -20). Text of another form gives nothing.
std::optional<QPoint> FloatingRecorder::pointFromText(const QString &text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*\{\s*([-+]?[0-9]*\.?[0-9]+)\s*,\s*([-+]?[0-9]*\.?[0-9]+)\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double x = match.captured(1).toDouble();
    const double y = match.captured(2).toDouble();
    // A long run of digits matches the pattern yet may not fit an int, so the range is checked
    // before the conversion.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return std::nullopt;
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

QPoint FloatingRecorder::initialPanelOrigin(QSize size) {
    QList<QRect> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    std::optional<QRect> primary;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        primary = screen->availableGeometry();
    return initialPanelOrigin(size, AppSettings::shared().recordingWidgetOrigin(), screens,
                              primary);
}

// Only the saved origin is tested against the screens, not the whole panel. If it is absent,
// unreadable or off every screen, the corner is used: for a primary area of 1440 × 900 at (0, 0)
// and a width of 268, x is 1440 - 268 - 24 = 1148 and y is 24.
QPoint FloatingRecorder::initialPanelOrigin(QSize size, const std::optional<QString> &saved,
                                            const QList<QRect> &screens,
                                            std::optional<QRect> primary) {
    if (saved) {
        if (const std::optional<QPoint> point = pointFromText(*saved)) {
            for (const QRect &screen : screens) {
                if (screen.adjusted(-screenSlack, -screenSlack, screenSlack, screenSlack)
                        .contains(*point))
                    return *point;
            }
        }
    }
    // Stays empty at (0, 0) when there is no screen at all; a width of 268 then gives (-292, 24).
    QRect area;
    if (primary)
        area = *primary;
    else if (!screens.isEmpty())
        area = screens.first();
    // The top-right corner, in from both edges.
    return QPoint(area.x() + area.width() - size.width() - cornerMargin, area.y() + cornerMargin);
}

// ---- actions

void FloatingRecorder::togglePause() {
    // A click that arrives after the recording has ended does nothing.
    if (!m_recorder.isRecording())
        return;
    if (m_recorder.isPaused())
        m_recorder.resume();
    else
        m_recorder.pause();
}

void FloatingRecorder::stopAndSave() {
    if (!m_recorder.isRecording())
        return;
    // The screen's Stop & Save stops this controller; the application is
    // brought forward so the user sees the recording being saved.
    const QPointer<FloatingRecorder> self(this);
    if (m_onStop)
        m_onStop();
    openApp();
    Q_UNUSED(self);
}

// Restores every minimized ordinary window but raises and activates only the first one listed,
// showing it if it was hidden. Without an ordinary window nothing happens.
void FloatingRecorder::openApp() {
    QWindow *main = nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window == m_panel || !isOrdinary(window))
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        if (!main)
            main = window;
    }
    if (!main)
        return;
    if (!main->isVisible())
        main->show();
    main->raise();
    main->requestActivate();
}

// The first call of a drag notes where the pointer and the panel are; each call then adds the
// pointer's whole movement to that start, so rounding does not build up. With the pointer at (500,
// 300) and the panel at (1148, 24), moving to (480, 310) puts the panel at (1128, 34).
void FloatingRecorder::handleDrag(bool ended, QPointF globalPosition) {
    if (!m_panel)
        return;
    // The end stores the panel's own position and ignores globalPosition; clearing the start lets
    // the next drag note a new one.
    if (ended) {
        m_dragStart.reset();
        AppSettings::shared().setRecordingWidgetOrigin(pointText(m_panel->position()));
        return;
    }
    if (!m_dragStart)
        m_dragStart = std::make_pair(globalPosition, m_panel->position());
    const QPointF moved = globalPosition - m_dragStart->first;
    m_panel->setPosition(m_dragStart->second + moved.toPoint());
}

// The limit itself counts: a move of (2, 0) begins a drag, while (1, 1), about 1.41 long, does
// not.
bool FloatingRecorder::isDragStart(QPointF pressed, QPointF now) const {
    return std::hypot(now.x() - pressed.x(), now.y() - pressed.y()) >= 2;
}

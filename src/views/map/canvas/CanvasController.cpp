/*
 * Connects the followed document, the user's input and the drawing of one canvas. Input methods
 * hand their values to CanvasState, which answers with a motion, and apply() shows that at once or
 * animates towards it. Every change of the drawn scale and pan passes through setShown(), which
 * also keeps the area of existing boxes up to date. New documents, orientations and, for vertical
 * maps, widths go through relayout(), which feeds the models and the connectors from one layout.
 * While the scroll monitor is installed, an application-wide event filter passes the window's
 * wheel events to handleWheel().
 */
#include "views/map/canvas/CanvasController.h"

#include "store/MindMapStore.h"
#include "views/map/MindMapDetailViewModel.h"
#include "views/map/canvas/ConnectorLayer.h"
#include "views/map/canvas/ZoomTrack.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double dragMinimumDistance = 2;
constexpr double pinchMinimumChange = 0.01;

// The standard ease-out curve, cubic-bezier(0, 0, 0.58, 1).
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Qt starts the spline at (0, 0), so the segment names the two control points and then the end
    // point.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Whether an item at a point hides what lies below it from the pointer: it
// takes pointer input or draws something (a fully clear rectangle does not).
bool takesThePointer(const QQuickItem *item) {
    if (item->acceptedMouseButtons() != Qt::NoButton || item->acceptHoverEvents())
        return true;
    if (!(item->flags() & QQuickItem::ItemHasContents))
        return false;
    const QVariant color = item->property("color");
    // Only a plain Rectangle is judged by its colour. Another item may have a clear `color` and
    // still draw something else, so it counts as covering.
    return !(color.isValid() && color.value<QColor>().alpha() == 0 &&
             item->inherits("QQuickRectangle"));
}

// The item drawn topmost at a scene point that takes the pointer.
QQuickItem *topmostAt(QQuickItem *item, QPointF scenePoint) {
    // The whole subtree is skipped, since children of a hidden, fully transparent or disabled item
    // are so too.
    if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
        return nullptr;
    const QPointF local = item->mapFromScene(scenePoint);
    const bool inside = item->contains(local);
    // Without clipping, children may reach beyond their parent, so a point outside the item still
    // has to be tested against them.
    if (item->clip() && !inside)
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // Siblings with equal z are drawn in child order, later ones on top. The stable sort keeps
    // that order, so walking the list backwards meets the topmost first.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *hit = topmostAt(*it, scenePoint))
            return hit;
    }
    return inside && takesThePointer(item) ? item : nullptr;
}

bool isTextEditor(const QQuickItem *item) {
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

} // namespace

CanvasController::CanvasController(QObject *parent)
    : QObject(parent), m_state(MindMapDocument(), TreeOrientations::stored()) {
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(easeOut());
    // The value runs from 0 to 1 with the easing already applied. The target is read from the
    // state on each tick: going from scale 1 to 2, a value of 0.25 shows 1.25.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        setShown(m_fromScale + (m_state.scale() - m_fromScale) * t,
                 m_fromPan + (m_state.pan() - m_fromPan) * t);
    });
    m_sharpen.setSingleShot(true);
    connect(&m_sharpen, &QTimer::timeout, this, [this] {
        if (m_state.sharpen())
            emit renderZoomChanged();
    });
    connect(&m_follower, &DocumentFollower::idChanged, this, &CanvasController::docChanged);
    connect(&m_follower, &DocumentFollower::documentChanged, this,
            &CanvasController::reloadFromStore);
    // Set after the connections are made, so that whatever the follower reports from here on is
    // received.
    m_store.set(&MindMapStore::shared());
}

CanvasController::~CanvasController() {
    removeScrollMonitor();
}

void CanvasController::setDoc(const QString &id) {
    m_follower.setId(id);
}

void CanvasController::reloadFromStore() {
    // With no id followed, a document given through setDocument() stays on show instead of being
    // replaced by an empty one.
    if (m_follower.id().isEmpty())
        return;
    // A document that is gone shows nothing.
    const MindMapDocument document = m_follower.document().value_or(MindMapDocument{});
    // Masking renames the root for assistive technology.
    if (document.nodes != m_state.doc().nodes || document.masked != m_state.doc().masked)
        setDocument(document);
}

void CanvasController::setDocument(const MindMapDocument &document) {
    // A rebuilt map keeps the zoom and the pan.
    m_state.setDoc(document);
    relayout();
}

void CanvasController::setConnectorLayer(ConnectorLayer *layer) {
    if (layer == m_connectorLayer)
        return;
    // relayout() passes connectors on only when the layout is renewed, so a layer that arrives
    // later is given the current ones here.
    m_connectorLayer = layer;
    if (m_connectorLayer)
        m_connectorLayer->setConnectors(m_state.layout().connectors);
    emit connectorLayerChanged();
}

void CanvasController::setSettingsShown(bool shown) {
    if (shown == m_settingsShown)
        return;
    m_settingsShown = shown;
    emit settingsShownChanged();
}

// Hands the same layout to all its consumers. A masking flag that is absent counts as not masked.
// The signal comes last, so its listeners find the models already updated.
void CanvasController::relayout() {
    const LayoutResult &layout = m_state.layout();
    m_nodes.setNodes(layout.nodes);
    m_outline.setNodes(layout.nodes, m_state.doc().masked.value_or(false));
    m_nodeFocus.setNodes(layout.nodes, m_state.doc().masked.value_or(false));
    updateRealizedArea();
    if (m_connectorLayer)
        m_connectorLayer->setConnectors(layout.connectors);
    emit layoutChanged();
}

QString CanvasController::percentText() const {
    return QString::number(ZoomTrack::percent(m_state.scale())) + QLatin1Char('%');
}

QString CanvasController::outlineName() {
    // Relies on the map's label being the first one; reordering tabLabels() would rename the
    // outline.
    return MindMapDetailViewModel::tabLabels().constFirst();
}

QString CanvasController::hintText() {
    // The zoom key by its platform name ("Ctrl" here).
    QString key = QKeySequence(Qt::CTRL).toString(QKeySequence::NativeText);
    // A modifier alone is written with a trailing plus, so "Ctrl+" is cut to "Ctrl" before the
    // sentence is joined on.
    if (key.endsWith(QLatin1Char('+')))
        key.chop(1);
    return key + QStringLiteral(" + scroll to zoom \u00b7 Drag to move");
}

QString CanvasController::orientationName(int index) {
    const auto cases = TreeOrientations::allCases();
    if (index < 0 || index >= cases.size())
        return {};
    return TreeOrientations::displayName(cases.at(index));
}

QString CanvasController::orientationLabel(int index, bool modern) {
    const QString name = orientationName(index);
    return modern ? name : name.toUpper();
}

void CanvasController::setViewport(qreal width, qreal height) {
    const QSizeF size(width, height);
    // Read before the state is handed the new size, as the comparison below needs the old width.
    const double before = m_state.viewport().width();
    // Sizes before the first real width count as the first appearance, which
    // places the map once the width is known.
    const auto motion =
        m_state.didPlace() ? m_state.viewportChanged(size) : m_state.viewportAppeared(size);
    // Only the vertical orientation is laid out again, and only for a new width; a change of
    // height alone keeps the layout.
    if (m_state.orientation() == TreeOrientation::Vertical && before != width)
        relayout();
    apply(motion);
    // apply() reaches the realized area only when the drawn scale or pan changes. A larger
    // viewport can bring more of the map into view with both unchanged, so the area is checked
    // here too.
    updateRealizedArea();
}

void CanvasController::hoverAt(qreal x, qreal y) {
    const bool was = hovering();
    m_state.hoverChanged(QPointF(x, y));
    // Signalled on entering only; moves within the area update the point silently.
    if (!was)
        emit hoveringChanged();
}

void CanvasController::hoverLeft() {
    if (!hovering())
        return;
    m_state.hoverChanged(std::nullopt);
    emit hoveringChanged();
}

bool CanvasController::press(qreal x, qreal y) {
    // Cleared before the test for covering items, so after a refused press moveTo() finds no press
    // point and does nothing.
    m_dragging = false;
    m_pressAt.reset();
    if (m_area && !reachesCanvas(m_area->mapToScene(QPointF(x, y))))
        return false;
    m_pressAt = QPointF(x, y);
    return true;
}

void CanvasController::moveTo(qreal x, qreal y) {
    if (!m_pressAt)
        return;
    const QPointF translation = QPointF(x, y) - *m_pressAt;
    // The distance counts only until the drag has begun: a move of (1, 1) is about 1.41 and is
    // ignored, while (2, 0) starts it. After that the pointer may return close to the press point
    // and the map still follows.
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < dragMinimumDistance)
        return;
    m_dragging = true;
    apply(m_state.dragChanged(translation));
}

void CanvasController::release() {
    // A press that never became a drag leaves the state untouched.
    if (m_dragging)
        m_state.dragEnded();
    m_dragging = false;
    m_pressAt.reset();
}

void CanvasController::pinchChanged(qreal magnification, qreal x, qreal y) {
    // The gesture begins once the scale has changed by 0.01.
    if (!m_state.pinchBase() && std::abs(magnification - 1) < pinchMinimumChange)
        return;
    // The threshold applies only while the state has no pinch base. An opening magnification of
    // 1.005 is ignored, but in a running pinch the same value is applied, so the scale can return
    // to where it began.
    apply(m_state.pinchChanged(magnification, QPointF(x, y)));
}

void CanvasController::pinchEnded() {
    m_state.pinchEnded();
}

void CanvasController::zoomTo(qreal target) {
    apply(m_state.zoomTo(target));
}

void CanvasController::zoomIn() {
    apply(m_state.zoomIn());
}

void CanvasController::zoomOut() {
    apply(m_state.zoomOut());
}

void CanvasController::resetZoom() {
    apply(m_state.resetZoom());
}

void CanvasController::fitToView() {
    apply(m_state.fitToView());
}

void CanvasController::revealFocusedNode() {
    if (m_nodeFocus.current() >= 0)
        apply(m_state.reveal(m_nodeFocus.frame()));
}

void CanvasController::selectOrientation(int index) {
    const auto cases = TreeOrientations::allCases();
    if (index < 0 || index >= cases.size())
        return;
    const TreeOrientation orientation = cases.at(index);
    // Compared before the state takes the new orientation, which would make the two equal.
    const bool changed = orientation != m_state.orientation();
    m_state.selectOrientation(orientation);
    TreeOrientations::store(orientation);
    // Choosing the current orientation again skips the new layout, but the choice is still stored
    // and the map is placed afresh.
    if (changed) {
        emit orientationChanged();
        relayout();
    }
    // Once the new layout is in place.
    QTimer::singleShot(0, this, [this] { apply(m_state.placeInitially()); });
}

void CanvasController::apply(const CanvasState::Motion &motion) {
    if (!motion.changed)
        return;
    if (motion.animation > 0) {
        // Starts from what is drawn now, not from the previous target, so a motion that interrupts
        // another carries on without a jump.
        m_fromScale = m_shownScale;
        m_fromPan = m_shownPan;
        // Starting an animation that is already running has no effect, so it is stopped first to
        // begin again from 0.
        m_animation.stop();
        // Motions give seconds and Qt takes milliseconds: 0.25 becomes 250.
        m_animation.setDuration(int(std::lround(motion.animation * 1000)));
        m_animation.start();
    } else {
        showNow();
    }
    // Starting a running timer begins its wait anew, so a series of zoom steps sharpens once,
    // after the last. A motion without a delay leaves a pending one alone.
    if (motion.sharpen)
        m_sharpen.start(int(std::lround(*motion.sharpen * 1000)));
    emit viewChanged();
}

void CanvasController::showNow() {
    // A running animation would otherwise overwrite these values at its next tick.
    m_animation.stop();
    setShown(m_state.scale(), m_state.pan());
}

void CanvasController::setShown(qreal scale, QPointF pan) {
    if (scale == m_shownScale && pan == m_shownPan)
        return;
    m_shownScale = scale;
    m_shownPan = pan;
    emit shownChanged();
    updateRealizedArea();
}

void CanvasController::updateRealizedArea() {
    // Boxes exist for the part of the map in view and one and a half views
    // around it, so that a large map costs only what is near the viewport;
    // the area moves once the view leaves it or is far smaller than it.
    const QSizeF viewport = m_state.viewport();
    // Nothing can be worked out before the viewport has a size, and the scale is a divisor below.
    if (viewport.width() <= 0 || viewport.height() <= 0 || m_shownScale <= 0)
        return;
    // Converts the viewport to map coordinates. A viewport of 800 by 600 at scale 2 with pan
    // (-200, -100) sees 400 by 300 from (100, 50).
    const QRectF seen(-m_shownPan.x() / m_shownScale, -m_shownPan.y() / m_shownScale,
                      viewport.width() / m_shownScale, viewport.height() / m_shownScale);
    const QRectF realized = m_nodes.realizedArea();
    // The area is kept while it covers the view and is at most eight times as wide. An area 1600
    // wide is replaced once the view is narrower than 200, so zooming in also drops distant boxes.
    if (realized.contains(seen) && realized.width() <= seen.width() * 8)
        return;
    const qreal dx = seen.width() * 1.5;
    const qreal dy = seen.height() * 1.5;
    // Each side grows by one and a half views, making the area four views wide and high: a view of
    // 400 by 300 at (100, 50) gives 1600 by 1200 from (-500, -400).
    m_nodes.setRealizedArea(seen.adjusted(-dx, -dy, dx, dy));
}

void CanvasController::installScrollMonitor(QQuickItem *area) {
    // Taken over even when the filter is already installed, so a later call can change the area
    // without filtering each event twice.
    m_area = area;
    if (m_monitoring)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_monitoring = true;
}

void CanvasController::removeScrollMonitor() {
    if (m_monitoring) {
        // The application object may already be gone when the destructor gets here.
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
        m_monitoring = false;
    }
    m_sharpen.stop();
}

// Returning true ends the event's delivery and false lets it go on to the items. Wheel events of
// other windows are left alone.
bool CanvasController::eventFilter(QObject *watched, QEvent *event) {
    // Wheel events reach the window before any of its items: that is where
    // they are taken.
    if (event->type() == QEvent::Wheel && m_area && watched == m_area->window())
        return handleWheel(static_cast<QWheelEvent *>(event));
    return false;
}

bool CanvasController::reachesCanvas(QPointF windowPoint) const {
    if (!m_area || !m_area->window())
        return false;
    // The canvas is the area's parent: the area and the controls over it.
    const QQuickItem *canvas = m_area->parentItem() ? m_area->parentItem() : m_area.data();
    const QQuickItem *hit = topmostAt(m_area->window()->contentItem(), windowPoint);
    // A hit on any descendant of the canvas counts, so the parents are climbed. An overlay outside
    // the canvas never meets it on the way up, and no hit at all gives false.
    for (const QQuickItem *item = hit; item; item = item->parentItem()) {
        if (item == canvas)
            return true;
    }
    return false;
}

// The area must be in a window, which eventFilter() has established before it calls; any other
// caller has to see to that itself.
bool CanvasController::handleWheel(QWheelEvent *event) {
    // Under an overlay the map is out of reach, whatever hover said before.
    if (m_state.hoverPoint() && !reachesCanvas(event->position()))
        return false;
    CanvasState::Scroll scroll;
    scroll.zoomKey =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A touchpad reports pixels, a mouse wheel notches of 120.
    scroll.precise = !event->pixelDelta().isNull();
    const QPointF delta =
        scroll.precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
    // In notches or in pixels: a wheel turn of 240 gives 2, while a touchpad's 240 pixels stay
    // 240. The `precise` flag tells the state which it has.
    scroll.dx = delta.x();
    scroll.dy = delta.y();
    scroll.textEditing = isTextEditor(m_area->window()->activeFocusItem());
    scroll.settingsShown = m_settingsShown;
    const auto outcome = m_state.handleScroll(scroll);
    // The motion is applied whether or not the event is consumed; the result only decides if the
    // window's items still receive it.
    apply(outcome.motion);
    return outcome.consumed;
}

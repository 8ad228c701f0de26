/*
 * Holds the scale and pan of a tree map and answers each gesture with the new values plus a Motion
 * that tells the view how to show them. Zooming by buttons, pinch or wheel runs through one anchor
 * calculation, and its result is clamped like that of drags, scrolls and reveals so that the map
 * stays within reach. Initial placement and later size changes share a moved flag: until the user
 * zooms or pans, a new viewport size places the map afresh. Pinches and drags remember their
 * starting state, so their end calls must arrive before the next gesture begins.
 */
#include "views/map/canvas/CanvasState.h"

#include <algorithm>
#include <cmath>

namespace {

// Each sharpening delay outlasts the animation it goes with (0.3 against 0.22, 0.35 against 0.25),
// so the redraw at the new zoom comes after the movement has ended.
constexpr double zoomToAnimation = 0.22;
constexpr double fitAnimation = 0.25;
constexpr double sharpenAfterStep = 0.25;
constexpr double sharpenAfterZoomTo = 0.3;
constexpr double sharpenAfterFit = 0.35;

} // namespace

CanvasState::CanvasState(MindMapDocument doc, TreeOrientation orientation)
    : m_doc(std::move(doc)), m_orientation(orientation) {}

void CanvasState::setDoc(const MindMapDocument &doc) {
    m_doc = doc;
    // layout() compares only orientation and width, so without this reset it would go on returning
    // the old document's layout.
    m_layout.reset();
}

// Recomputes only when the cache is empty or its orientation or width differs, and a viewport
// without a width counts as 1200 wide. The returned reference must not be kept across setDoc,
// which destroys the cached result.
const LayoutResult &CanvasState::layout() const {
    const double width = m_viewport.width() > 0 ? m_viewport.width() : unknownViewportWidth;
    if (!m_layout || m_layoutOrientation != m_orientation || m_layoutWidth != width) {
        m_layout = TreeLayout::layoutDocument(m_doc, m_orientation, width);
        m_layoutOrientation = m_orientation;
        m_layoutWidth = width;
    }
    return *m_layout;
}

// Lets the content move between its two edge-aligned positions plus 120 on either side. Content
// 2000 in a viewport of 800 gives -1320 to 120; content 500 gives -120 to 420.
double CanvasState::clampPan(double value, double content, double viewport) {
    const double free = viewport - content;
    const double low = std::min(free, 0.0) - panMargin;
    const double high = std::max(free, 0.0) + panMargin;
    return std::min(std::max(value, low), high);
}

QPointF CanvasState::clampedPan(QPointF p, double scale) const {
    const QSizeF size = layoutSize();
    return {clampPan(p.x(), size.width() * scale, m_viewport.width()),
            clampPan(p.y(), size.height() * scale, m_viewport.height())};
}

// Stores the pan as given, without clamping, and marks the map as moved, which stops
// viewportChanged from placing it again.
void CanvasState::setView(double scale, QPointF pan) {
    m_scale = scale;
    m_pan = pan;
    m_moved = true;
}

void CanvasState::zoomAbout(double target, QPointF anchor, double s0, QPointF p0) {
    const double s1 = std::min(std::max(target, minZoom), maxZoom);
    // The layout point under the anchor stays under it: with anchor 400, pan 100 and a zoom from 1
    // to 2, the pan becomes 400 - 300 * 2 = -200, and point 300 is still drawn at 400. The clamp
    // that follows may shift it near the edges. s0 must not be zero.
    const QPointF p1 = anchor - (anchor - p0) / s0 * s1;
    setView(s1, clampedPan(p1, s1));
}

CanvasState::Motion CanvasState::zoomTo(double target) {
    const QPointF centre(m_viewport.width() / 2, m_viewport.height() / 2);
    zoomAbout(target, centre, m_scale, m_pan);
    if (m_pinchBase)
        return {true, 0, sharpenAfterStep};
    return {true, zoomToAnimation, sharpenAfterZoomTo};
}

CanvasState::Motion CanvasState::fitToView() {
    const QSizeF size = layoutSize();
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0 || m_viewport.width() <= 0)
        return {};
    const double f = std::min(m_viewport.width() / w, m_viewport.height() / h);
    // A small map is never enlarged past 1, and a huge one stops at minZoom and may then overflow.
    // A 1600 by 800 map in an 800 by 600 viewport gets 0.5 and the pan (0, 100); the vertical pan
    // is kept at 0 or more so that the top stays visible.
    const double s = f > 1 ? 1.0 : std::max(f, minZoom);
    setView(s, QPointF((m_viewport.width() - w * s) / 2,
                       std::max((m_viewport.height() - h * s) / 2, 0.0)));
    return {true, fitAnimation, sharpenAfterFit};
}

CanvasState::Motion CanvasState::placeInitially() {
    const LayoutResult &placed = layout();
    const auto root = std::find_if(placed.nodes.cbegin(), placed.nodes.cend(),
                                   [](const PlacedNode &node) { return node.depth == 0; });
    if (root == placed.nodes.cend())
        return {};
    if (m_orientation == TreeOrientation::Vertical) {
        m_pan = QPointF(0, 0);
    } else {
        // Puts the root's centre at half the viewport height; the clamp then limits this for a
        // root far from the middle of a tall map.
        const double y = m_viewport.height() / 2 - root->frame.center().y() * m_scale;
        m_pan = QPointF(0, clampPan(y, placed.size.height() * m_scale, m_viewport.height()));
    }
    // Placing does not count as a move, so later size changes may place the map again.
    m_moved = false;
    return {true, 0, std::nullopt};
}

CanvasState::Motion CanvasState::pinchChanged(double magnification, QPointF startLocation) {
    // The magnification counts from the start of the pinch, so every step is computed from the
    // saved base; using the current scale would multiply earlier steps in again.
    if (!m_pinchBase)
        m_pinchBase = PinchBase{m_scale, m_pan};
    zoomAbout(magnification * m_pinchBase->scale, startLocation, m_pinchBase->scale,
              m_pinchBase->pan);
    return {true, 0, sharpenAfterStep};
}

CanvasState::Motion CanvasState::reveal(QRectF frame) {
    constexpr double margin = 24;
    // The shift along one axis that brings [low, high] into [0, size].
    const auto shift = [](double low, double high, double size) {
        // A box that starts too early, or is too large for both margins, is aligned by its start.
        // Otherwise only an overhanging end is pulled in: 700 to 900 in a size of 800 shifts by
        // 776 - 900 = -124.
        if (low < margin || high - low > size - 2 * margin)
            return margin - low;
        if (high > size - margin)
            return size - margin - high;
        return 0.0;
    };
    const QRectF shown(frame.topLeft() * m_scale + m_pan, frame.size() * m_scale);
    const QPointF pan =
        clampedPan(m_pan + QPointF(shift(shown.left(), shown.right(), m_viewport.width()),
                                   shift(shown.top(), shown.bottom(), m_viewport.height())),
                   m_scale);
    if (pan == m_pan)
        return {};
    m_pan = pan;
    m_moved = true;
    return {true, 0, std::nullopt};
}

CanvasState::Motion CanvasState::dragChanged(QPointF translation) {
    // The translation is the total since the drag began, so it is added to the saved pan and not
    // to the current one.
    if (!m_dragStart)
        m_dragStart = m_pan;
    m_pan = clampedPan(*m_dragStart + translation, m_scale);
    m_moved = true;
    return {true, 0, std::nullopt};
}

CanvasState::Motion CanvasState::viewportAppeared(QSizeF size) {
    m_viewport = size;
    // A first report without a width does not use up the single initial placement.
    if (!m_didPlace && size.width() > 0) {
        m_didPlace = true;
        return placeInitially();
    }
    return {};
}

CanvasState::Motion CanvasState::viewportChanged(QSizeF size) {
    m_viewport = size;
    // The window and the header may still be settling (a window opened
    // straight onto the map gets its final size later): until the map is
    // moved, it is placed for the latest size.
    if (!m_moved && layout().nodes.size() > 0)
        return placeInitially();
    m_pan = clampedPan(m_pan, m_scale);
    return {true, 0, std::nullopt};
}

CanvasState::ScrollOutcome CanvasState::handleScroll(const Scroll &scroll) {
    if (!m_hoverPoint || scroll.textEditing || scroll.settingsShown)
        return {};
    if (scroll.zoomKey) {
        // Qt on X11 turns Alt+wheel into a horizontal scroll, so the delta
        // is read from whichever axis carries it.
        const double delta = scroll.dy != 0 ? scroll.dy : scroll.dx;
        // The event is still consumed, so a zoom-key scroll without a delta does nothing else.
        if (delta == 0)
            return {true, {}};
        // Exponential rates make equal steps in opposite directions cancel out, apart from the
        // zoom limits. A wheel delta of 1 multiplies the scale by 1.1, a precise delta of 10 by
        // about 1.105.
        const double rate = scroll.precise ? std::exp(0.01 * delta) : std::pow(1.1, delta);
        zoomAbout(rate * m_scale, *m_hoverPoint, m_scale, m_pan);
        return {true, {true, 0, sharpenAfterStep}};
    }
    const double step = scroll.precise ? 1 : 14;
    m_pan =
        clampedPan(QPointF(m_pan.x() + scroll.dx * step, m_pan.y() + scroll.dy * step), m_scale);
    m_moved = true;
    return {true, {true, 0, std::nullopt}};
}

bool CanvasState::sharpen() {
    // An exact comparison is enough because the render zoom is only ever a copy of the scale.
    if (m_renderZoom == m_scale)
        return false;
    m_renderZoom = m_scale;
    return true;
}

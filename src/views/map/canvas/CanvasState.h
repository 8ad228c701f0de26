#pragma once

#include "model/Models.h"
#include "views/map/canvas/TreeLayout.h"
#include "views/map/canvas/TreeOrientation.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

// The canvas's zoom and pan, as plain arithmetic without any user-interface
// toolkit: the view feeds it gestures, wheel steps and button presses and
// shows the layout point L at pan + L × scale.
//
// Each operation changes the state at once and says how the view should get
// there (at once, or animated with ease-out over a duration) and after what
// delay the drawing should be sharpened to the new zoom; the view owns the
// clock.
class CanvasState {
public:
    static constexpr double minZoom = 0.25;
    static constexpr double maxZoom = 3.0;
    static constexpr double panMargin = 120;
    static constexpr double unknownViewportWidth = 1200;
    static constexpr double buttonFactor = 1.25;

    struct PinchBase {
        double scale;
        QPointF pan;
    };

    // How a change reaches the screen.
    struct Motion {
        bool changed = false;
        double animation = 0;          // seconds of ease-out; 0 = at once
        std::optional<double> sharpen; // restart the sharpening with this delay
    };

    // One scroll-wheel event as the canvas sees it.
    struct Scroll {
        bool zoomKey = false; // Ctrl, Alt or Meta held
        bool precise = false; // a touchpad's pixel deltas
        double dx = 0;
        double dy = 0;
        bool textEditing = false; // a text field of the window is being edited
        bool settingsShown = false;
    };
    struct ScrollOutcome {
        bool consumed = false;
        Motion motion;
    };

    explicit CanvasState(MindMapDocument doc = {},
                         TreeOrientation orientation = TreeOrientation::Horizontal);

    const MindMapDocument &doc() const { return m_doc; }
    // A new version of the document keeps scale and pan.
    void setDoc(const MindMapDocument &doc);

    double scale() const { return m_scale; }
    double renderZoom() const { return m_renderZoom; }
    QPointF pan() const { return m_pan; }
    QSizeF viewport() const { return m_viewport; }
    std::optional<QPointF> hoverPoint() const { return m_hoverPoint; }
    std::optional<PinchBase> pinchBase() const { return m_pinchBase; }
    std::optional<QPointF> dragStart() const { return m_dragStart; }
    bool didPlace() const { return m_didPlace; }
    TreeOrientation orientation() const { return m_orientation; }

    // The layout drawn now (computed from the document, the orientation and
    // the viewport width; the same inputs give the same result).
    const LayoutResult &layout() const;
    QSizeF layoutSize() const { return layout().size; }

    static double clampPan(double value, double content, double viewport);
    void setView(double scale, QPointF pan);

    // Zooms to target about the viewport's centre.
    Motion zoomTo(double target);
    Motion zoomOut() { return zoomTo(m_scale / buttonFactor); }
    Motion resetZoom() { return zoomTo(1.0); }
    Motion zoomIn() { return zoomTo(m_scale * buttonFactor); }
    Motion fitToView();
    // The starting place for the orientation, at the current scale.
    Motion placeInitially();
    // Pans the least that shows the box (layout points) whole, with a
    // margin, or its start when it is larger than the viewport.
    Motion reveal(QRectF frame);

    Motion pinchChanged(double magnification, QPointF startLocation);
    void pinchEnded() { m_pinchBase.reset(); }
    Motion dragChanged(QPointF translation);
    void dragEnded() { m_dragStart.reset(); }
    void hoverChanged(std::optional<QPointF> point) { m_hoverPoint = point; }
    Motion viewportAppeared(QSizeF size);
    Motion viewportChanged(QSizeF size);
    // Sets the orientation; the view then places the map again once the
    // change has taken effect.
    void selectOrientation(TreeOrientation orientation) { m_orientation = orientation; }

    ScrollOutcome handleScroll(const Scroll &scroll);

    // The delayed sharpening: brings the render zoom to the scale; true when
    // it changed.
    bool sharpen();

private:
    // Zoom about an anchor from the base scale s0 and pan p0.
    void zoomAbout(double target, QPointF anchor, double s0, QPointF p0);
    QPointF clampedPan(QPointF p, double scale) const;

    MindMapDocument m_doc;
    double m_scale = 1.0;
    double m_renderZoom = 1.0;
    QPointF m_pan;
    QSizeF m_viewport = QSizeF(0, 0);
    std::optional<QPointF> m_hoverPoint;
    std::optional<PinchBase> m_pinchBase;
    std::optional<QPointF> m_dragStart;
    bool m_didPlace = false;
    // The view was zoomed or panned since it was last placed.
    bool m_moved = false;
    TreeOrientation m_orientation;

    // The layout of the inputs it was made from.
    mutable std::optional<LayoutResult> m_layout;
    mutable TreeOrientation m_layoutOrientation = TreeOrientation::Horizontal;
    mutable double m_layoutWidth = 0;
};

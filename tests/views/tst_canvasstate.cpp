/*
 * Exercises the geometry of the map canvas without drawing anything: where the map is placed, how
 * far it can be panned, and how zooming, pinching, dragging and scrolling change scale and pan. A
 * layout point p appears in the viewport at pan + p × scale, and most expectations below follow
 * from that. A CanvasState gets its document first and its viewport size second, and the first
 * size with a width places the map. Gestures return a Motion that says whether the view changed,
 * how long to animate and when to sharpen. ZoomTrack, checked at the end, maps the zoom slider's
 * positions to scales and back.
 */
#include "TestMain.h"

#include "platform/settings/UserDefaults.h"
#include "views/map/canvas/CanvasState.h"
#include "views/map/canvas/ZoomTrack.h"

#include <QTest>

#include <cmath>

namespace {

// A null parent makes the node a root. An empty string that is not null would be kept as a parent
// id.
MapNode node(const QString &id, const QString &parent, const QString &label) {
    return {id, parent.isNull() ? std::nullopt : std::optional<QString>(parent), label};
}

// A root alone: 340 × 169.4 horizontally, its centre at y 84.7.
MindMapDocument smallMap() {
    MindMapDocument document;
    document.nodes = {node(QStringLiteral("r"), QString(), QStringLiteral("Hello"))};
    return document;
}

// A root with six leaves: 612 × 483 horizontally.
MindMapDocument sixLeaves() {
    MindMapDocument document;
    document.nodes = {node(QStringLiteral("r"), QString(), QStringLiteral("Root"))};
    for (const char *id : {"A", "B", "C", "D", "E", "F"})
        document.nodes.append(node(QLatin1String(id), QStringLiteral("r"), QLatin1String(id)));
    return document;
}

// Returns a canvas that has already been placed for the viewport. Tests that need an exact
// starting point call setView afterwards, which overrides that placement.
CanvasState stateOn(const MindMapDocument &document, QSizeF viewport,
                    TreeOrientation orientation = TreeOrientation::Horizontal) {
    CanvasState state(document, orientation);
    state.viewportAppeared(viewport);
    return state;
}

// An absolute tolerance suits the pixel and scale values here. A NaN on either side compares
// false, so it fails the check.
bool near(double a, double b, double tolerance = 1e-9) {
    return std::abs(a - b) <= tolerance;
}

bool near(QPointF a, QPointF b, double tolerance = 1e-9) {
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// For failure messages: 17 significant digits are enough to tell any two doubles apart.
QString text(QPointF p) {
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
}

} // namespace

class CanvasStateTest : public QObject {
    Q_OBJECT

private slots:
    void clampPan_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("expected");
        // The pan may lie from min(0, viewport - content) - 120 to max(0, viewport - content) +
        // 120. For 340 in 1000 that is -120 to 780, so 500 stays as it is.
        QTest::newRow("small map inside") << 500.0 << 340.0 << 1000.0 << 500.0;
        QTest::newRow("small map past the right") << 900.0 << 340.0 << 1000.0 << 780.0;
        QTest::newRow("small map past the left") << -200.0 << 340.0 << 1000.0 << -120.0;
        // For content larger than the viewport the same rule gives -1120 to 120: 1000 - 2000 =
        // -1000, less 120.
        QTest::newRow("large map inside") << -500.0 << 2000.0 << 1000.0 << -500.0;
        QTest::newRow("large map left edge far in") << 200.0 << 2000.0 << 1000.0 << 120.0;
        QTest::newRow("large map right edge far in") << -1500.0 << 2000.0 << 1000.0 << -1120.0;
        // Content of size 0 behaves like a very small map: 800 - 0 + 120 = 920.
        QTest::newRow("empty map") << 5000.0 << 0.0 << 800.0 << 920.0;
    }
    void clampPan() {
        QFETCH(double, value);
        QFETCH(double, content);
        QFETCH(double, viewport);
        QFETCH(double, expected);
        QCOMPARE(CanvasState::clampPan(value, content, viewport), expected);
    }

    void emptyDocument() {
        CanvasState state = stateOn(MindMapDocument(), QSizeF(800, 600));
        // An empty map counts as placed too, and fitting it reports no change.
        QVERIFY(state.didPlace());
        QCOMPARE(state.pan(), QPointF(0, 0));
        QCOMPARE(state.layoutSize(), QSizeF(0, 0));
        QVERIFY(!state.fitToView().changed);
        QCOMPARE(state.scale(), 1.0);
        state.dragChanged(QPointF(5000, 5000));
        QCOMPARE(state.pan(), QPointF(920, 720));
        // The drag has not ended, so this translation is again measured from the pan at its start,
        // (0, 0), and not from (920, 720).
        state.dragChanged(QPointF(-5000, -5000));
        QCOMPARE(state.pan(), QPointF(-120, -120));
    }

    void fit_data() {
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("pan");
        // Fitting does not enlarge: 800 / 340 would allow more than 2, but the scale stops at 1.
        // The pan halves what is left over: (800 - 340) / 2 = 230 and (600 - 169.4) / 2 = 215.3.
        QTest::newRow("small map: 100 %, centred both ways")
            << QSizeF(800, 600) << 1.0 << QPointF(230, 215.3);
        // The height is the tighter side, 100 / 169.4 ≈ 0.59 against 300 / 340 ≈ 0.88, so it sets
        // the scale. The map then fills the height, and just the width needs centring.
        QTest::newRow("shrunk to fit the height")
            << QSizeF(300, 100) << 100 / 169.4 << QPointF((300 - 340 * (100 / 169.4)) / 2, 0);
        // A full fit would need about 0.18, so the lower limit of 0.25 applies and the map
        // overflows. Across it stays centred, (60 - 85) / 2 = -12.5, but its top edge is held at 0
        // rather than going above the viewport.
        QTest::newRow("never below 25 %: centred across, at the top")
            << QSizeF(60, 30) << 0.25 << QPointF(-12.5, 0);
    }
    void fit() {
        QFETCH(QSizeF, viewport);
        QFETCH(double, scale);
        QFETCH(QPointF, pan);
        CanvasState state = stateOn(smallMap(), viewport);
        // Starts from a view that differs from each expected result, so that fitting has something
        // to change.
        state.setView(2.0, QPointF(33, 44));
        const auto motion = state.fitToView();
        QVERIFY(motion.changed);
        QCOMPARE(motion.animation, 0.25);
        QCOMPARE(motion.sharpen, std::optional<double>(0.35));
        QVERIFY2(near(state.scale(), scale), qPrintable(QString::number(state.scale())));
        QVERIFY2(near(state.pan(), pan), qPrintable(text(state.pan())));
    }

    void zoomButtons_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QList<long long>>("percents");
        QTest::newRow("three −") << 1.0 << "---" << QList<long long>{80, 64, 51};
        // Each press multiplies the exact scale by 1.25 and only the displayed percentage is
        // rounded: 1.5625 shows as 156 and 1.953 as 195. The fifth press would reach 305% and
        // stops at the upper limit. A minus press divides by the same factor.
        QTest::newRow("five +") << 1.0 << "+++++" << QList<long long>{125, 156, 195, 244, 300};
        QTest::newRow("+ at the top") << 3.0 << "+" << QList<long long>{300};
        QTest::newRow("− at the bottom") << 0.25 << "-" << QList<long long>{25};
        QTest::newRow("percentage back to 100") << 2.37 << "=" << QList<long long>{100};
    }
    void zoomButtons() {
        QFETCH(double, start);
        QFETCH(QString, presses);
        QFETCH(QList<long long>, percents);
        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        state.setView(start, QPointF(0, 0));
        for (qsizetype i = 0; i < presses.size(); ++i) {
            const QChar press = presses.at(i);
            // A character other than + or - resets the zoom. Each press needs its own entry in
            // percents.
            const auto motion = press == QLatin1Char('+')   ? state.zoomIn()
                                : press == QLatin1Char('-') ? state.zoomOut()
                                                            : state.resetZoom();
            // Even a press that cannot change the zoom animates and sharpens.
            QCOMPARE(motion.animation, 0.22);
            QCOMPARE(motion.sharpen, std::optional<double>(0.3));
            QCOMPARE(ZoomTrack::percent(state.scale()), percents.at(i));
        }
        // The percentage is rounded, so it could hide a scale that is merely close to 1. A reset
        // has to give exactly 1.
        if (presses == QLatin1String("="))
            QCOMPARE(state.scale(), 1.0);
    }

    // Zooming about the viewport's centre keeps the layout point there.
    void zoomToKeepsTheCentre() {
        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        state.setView(1.0, QPointF(0, 0));
        const QPointF centre(400, 300);
        // The layout point under the centre, worked out before zooming. It is (400, 300) here, so
        // at 1.25 the pan has to become (400 - 500, 300 - 375) = (-100, -75), which is within the
        // pan limits.
        const QPointF under = (centre - state.pan()) / state.scale();
        state.zoomTo(1.25);
        QCOMPARE(state.scale(), 1.25);
        QVERIFY2(near(state.pan() + under * state.scale(), centre), qPrintable(text(state.pan())));
    }

    void pinch() {
        CanvasState state = stateOn(smallMap(), QSizeF(800, 600));
        state.setView(1.0, QPointF(10, 20));
        // A viewport position. With the pan at (10, 20) and scale 1 it lies over layout point (90,
        // 30), which has to stay there: at scale 2 the pan is (100 - 180, 50 - 60) = (-80, -10).
        const QPointF start(100, 50);
        auto motion = state.pinchChanged(2.0, start);
        QCOMPARE(motion.animation, 0.0);
        QCOMPARE(motion.sharpen, std::optional<double>(0.25));
        QCOMPARE(state.scale(), 2.0);
        QVERIFY(near(state.pan(), QPointF(-80, -10)));
        // The magnification is relative to the pinch's start, not the last step.
        state.pinchChanged(3.0, start);
        // Had the factor been applied to the last step, the scale would be 2 × 3, cut to the
        // limit. The pan is derived from the starting view too: (100 - 270, 50 - 90).
        QCOMPARE(state.scale(), 3.0);
        QVERIFY2(near(state.pan(), QPointF(-170, -40)), qPrintable(text(state.pan())));
        // Buttons apply at once while a pinch is in progress.
        motion = state.zoomTo(2.0);
        QCOMPARE(motion.animation, 0.0);
        QCOMPARE(motion.sharpen, std::optional<double>(0.25));
        // Ending the pinch clears its base. Zooms animate again after that, and the next pinch
        // starts from the scale then in force.
        state.pinchEnded();
        QVERIFY(!state.pinchBase());
        QCOMPARE(state.zoomTo(1.0).animation, 0.22);
        // Clamped to the zoom bounds.
        state.pinchChanged(10, start);
        QCOMPARE(state.scale(), 3.0);
        state.pinchEnded();
        // This pinch starts from 3.0, and 3.0 × 0.01 = 0.03 is raised to the lower limit of 0.25.
        state.pinchChanged(0.01, start);
        QCOMPARE(state.scale(), 0.25);
    }

    void drag() {
        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        state.setView(1.0, QPointF(10, 10));
        auto motion = state.dragChanged(QPointF(30, 40));
        // Dragging leaves the scale alone, so no sharpening is asked for.
        QVERIFY(!motion.sharpen);
        QCOMPARE(state.pan(), QPointF(40, 50));
        // The translation is the total since the drag began.
        state.dragChanged(QPointF(60, 80));
        QCOMPARE(state.pan(), QPointF(70, 90));
        // After this the next translation counts from the pan reached so far, (70, 90), which is
        // why (1, 1) gives (71, 91).
        state.dragEnded();
        state.dragChanged(QPointF(1, 1));
        QCOMPARE(state.pan(), QPointF(71, 91));
        // Limits: the map's edge may go 120 past the viewport's.
        state.dragChanged(QPointF(10000, -10000));
        // The map is 612 × 483 and smaller than the viewport both ways, so to the right the limit
        // is 308 and upwards it is -120.
        QCOMPARE(state.pan(), QPointF(800 - 612 + 120, -120));
        QCOMPARE(state.scale(), 1.0);
    }

    // The node the keyboard moves to is panned into view the least way,
    // with a margin; one in view leaves the view as it is, and one larger
    // than the viewport shows its start.
    void reveal_data() {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QPointF>("expected");
        // Frames are in layout units and are doubled by the scale of 2 in reveal, while the margin
        // of 24 is in viewport units and is not scaled.
        QTest::newRow("in view") << QPointF(0, 0) << QRectF(100, 100, 50, 20) << QPointF(0, 0);
        // The right edge lies at 550 × 2 = 1100, so a pan of -324 brings it to 776, 24 short of
        // the edge. The vertical position is already in view and stays.
        QTest::newRow("past the right edge")
            << QPointF(0, 0) << QRectF(500, 100, 50, 20) << QPointF(800 - 24 - 1100, 0);
        // On screen the node starts at 200 - 400 = -200 across and 200 - 300 = -100 down. Both
        // starts have to reach 24, so both pans become 24 - 200 = -176.
        QTest::newRow("above and left")
            << QPointF(-400, -300) << QRectF(100, 100, 50, 20) << QPointF(-176, -176);
        // At scale 2 the frame is 1000 wide and cannot fit into 800, so its left edge wins. Its
        // top sits right at the viewport's edge, and the margin moves it down by 24 as well.
        QTest::newRow("wider than the view")
            << QPointF(0, 0) << QRectF(0, 0, 500, 20) << QPointF(24, 24);
    }
    void reveal() {
        QFETCH(QPointF, pan);
        QFETCH(QRectF, frame);
        QFETCH(QPointF, expected);
        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        state.setView(2.0, pan);
        const CanvasState::Motion motion = state.reveal(frame);
        // A node already in view has to report no change, so the keyboard can move within the
        // visible part without the map shifting.
        QCOMPARE(motion.changed, expected != pan);
        QCOMPARE(state.pan(), expected);
        QCOMPARE(state.scale(), 2.0);
    }

    void scroll_data() {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("zoomKey");
        QTest::addColumn<bool>("precise");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("textEditing");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("pan");

        const QPointF start(50, 60);
        // The first rows are scrolls the canvas leaves to others: the pointer is not over it, text
        // is being edited, or the settings are open. They are not consumed and the view stays.
        QTest::newRow("pointer elsewhere")
            << false << true << false << 0.0 << 3.0 << false << false << false << 1.0 << start;
        QTest::newRow("text being edited")
            << true << true << false << 0.0 << 3.0 << true << false << false << 1.0 << start;
        QTest::newRow("settings shown")
            << true << false << true << 4.0 << 3.0 << false << true << false << 1.0 << start;
        // With the zoom key held the event is consumed even without a delta, but there is nothing
        // to zoom, so no sharpening follows.
        QTest::newRow("zoom key without any delta")
            << true << true << true << 0.0 << 0.0 << false << false << true << 1.0 << start;
        // Alt+wheel as X11 delivers it: turned into a horizontal scroll.
        QTest::newRow("wheel zoom in on the horizontal axis")
            << true << true << false << 2.0 << 0.0 << false << false << true << 1.21 << QPointF();
        // A precise device zooms by exp(delta / 100), so -10 gives exp(-0.1). The horizontal delta
        // is used here because the vertical one is 0.
        QTest::newRow("touchpad zoom out on the horizontal axis")
            << true << true << true << -10.0 << 0.0 << false << false << true << std::exp(-0.1)
            << QPointF();
        QTest::newRow("touchpad zoom") << true << true << true << 0.0 << 10.0 << false << false
                                       << true << std::exp(0.1) << QPointF();
        // A wheel zooms by 1.1 for each step, so two steps give 1.1² = 1.21. The empty points in
        // the zoom rows are not compared, as scroll checks the pointer's layout point instead.
        QTest::newRow("wheel zoom in")
            << true << true << false << 0.0 << 2.0 << false << false << true << 1.21 << QPointF();
        QTest::newRow("wheel zoom out") << true << true << false << 0.0 << -1.0 << false << false
                                        << true << 1 / 1.1 << QPointF();
        // A precise delta moves the pan one to one: (50 + 5, 60 - 7).
        QTest::newRow("touchpad pan") << true << false << true << 5.0 << -7.0 << false << false
                                      << true << 1.0 << QPointF(55, 53);
        // A wheel step moves the pan by 14: 50 - 2 × 14 = 22 and 60 + 14 = 74.
        QTest::newRow("wheel pan") << true << false << false << -2.0 << 1.0 << false << false
                                   << true << 1.0 << QPointF(22, 74);
        // A hundred steps would move the map by 1400. The limit is 237, from a viewport of 600 and
        // a map 483 high.
        QTest::newRow("wheel pan clamped") << true << false << false << 0.0 << 100.0 << false
                                           << false << true << 1.0 << QPointF(50, 600 - 483 + 120);
    }
    void scroll() {
        QFETCH(bool, hover);
        QFETCH(bool, zoomKey);
        QFETCH(bool, precise);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, textEditing);
        QFETCH(bool, settings);
        QFETCH(bool, consumed);
        QFETCH(double, scale);
        QFETCH(QPointF, pan);

        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        const QPointF start(50, 60);
        state.setView(1.0, start);
        const QPointF anchor(300, 200);
        // The canvas knows the pointer's position from hoverChanged alone. Without this call it
        // has no anchor and does not take the scroll.
        if (hover)
            state.hoverChanged(anchor);
        const auto outcome = state.handleScroll({zoomKey, precise, dx, dy, textEditing, settings});
        QCOMPARE(outcome.consumed, consumed);
        QVERIFY2(near(state.scale(), scale), qPrintable(QString::number(state.scale(), 'g', 17)));
        // The starting scale is 1, so anchor - start is the layout point under the pointer, (250,
        // 140). At 1.21 it stays put with a pan of (-2.5, 30.6).
        if (zoomKey && (dx != 0 || dy != 0) && consumed) {
            // The layout point under the pointer stays under it.
            QVERIFY2(near(state.pan() + (anchor - start) * state.scale(), anchor),
                     qPrintable(text(state.pan())));
            QCOMPARE(outcome.motion.sharpen, std::optional<double>(0.25));
        } else {
            QCOMPARE(state.pan(), pan);
            QVERIFY(!outcome.motion.sharpen);
        }
        QCOMPARE(outcome.motion.animation, 0.0);
    }

    void placement_data() {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("pan");
        // The root's centre (y 241.5) at the viewport's middle.
        QTest::newRow("horizontal") << "horizontal" << 1.0 << QPointF(0, 300 - 241.5);
        // The root's centre is scaled before it is centred: 241.5 × 2 = 483, which gives a pan of
        // -183.
        QTest::newRow("horizontal at 200 %") << "horizontal" << 2.0 << QPointF(0, 300 - 483.0);
        QTest::newRow("vertical") << "vertical" << 2.0 << QPointF(0, 0);
    }
    void placement() {
        QFETCH(QString, orientation);
        QFETCH(double, scale);
        QFETCH(QPointF, pan);
        // The optional is read without a check, so the rows have to spell the orientations exactly
        // as fromRawValue knows them.
        CanvasState state(sixLeaves(), *TreeOrientations::fromRawValue(orientation));
        state.setView(scale, QPointF(77, 88));
        // No width yet: nothing is placed.
        QVERIFY(!state.viewportAppeared(QSizeF(0, 600)).changed);
        QVERIFY(!state.didPlace());
        QCOMPARE(state.pan(), QPointF(77, 88));
        state.viewportAppeared(QSizeF(800, 600));
        QVERIFY(state.didPlace());
        QCOMPARE(state.scale(), scale);
        QVERIFY2(near(state.pan(), pan), qPrintable(text(state.pan())));
        // Only once per canvas; later sizes only clamp.
        state.setView(scale, QPointF(5000, 5000));
        // setView takes the far-off pan without clamping it, and a second viewportAppeared neither
        // places nor clamps, so (5000, 5000) survives.
        state.viewportAppeared(QSizeF(800, 600));
        QCOMPARE(state.pan(), QPointF(5000, 5000));
        // A changed size does clamp. At 100% the horizontal layout ends at (900 - 612 + 120, 700 -
        // 483 + 120) = (408, 337).
        state.viewportChanged(QSizeF(900, 700));
        const QSizeF size = state.layoutSize() * scale;
        QCOMPARE(state.pan(), QPointF(CanvasState::clampPan(5000, size.width(), 900),
                                      CanvasState::clampPan(5000, size.height(), 700)));
    }

    // A viewport that settles in steps (a window opened straight onto the
    // map) has the map placed for its last size until the map is moved;
    // after a drag, a zoom or a scroll a new size only clamps.
    void placementFollowsTheViewportUntilMoved_data() {
        QTest::addColumn<QString>("move");
        QTest::newRow("untouched") << "";
        QTest::newRow("dragged") << "drag";
        QTest::newRow("zoomed") << "zoom";
        QTest::newRow("scrolled") << "scroll";
    }
    void placementFollowsTheViewportUntilMoved() {
        QFETCH(QString, move);
        CanvasState state(sixLeaves(), TreeOrientation::Horizontal);
        state.viewportAppeared(QSizeF(800, 150));
        state.viewportChanged(QSizeF(800, 400));
        // The pan follows the second height of 400, not the first of 150: 200 - 241.5 = -41.5.
        QVERIFY2(near(state.pan(), QPointF(0, 200 - 241.5)), qPrintable(text(state.pan())));
        if (move == QStringLiteral("drag")) {
            state.dragChanged(QPointF(0, 30));
            state.dragEnded();
        } else if (move == QStringLiteral("zoom")) {
            state.zoomTo(1.5);
        } else if (move == QStringLiteral("scroll")) {
            // Without a pointer position the scroll would be ignored, and the map would still
            // count as untouched.
            state.hoverChanged(QPointF(100, 100));
            state.handleScroll({false, false, 0, 1, false, false});
        }
        // Taken after the move, so it is the moved view that the new size has to keep, apart from
        // clamping.
        const QPointF before = state.pan();
        const double scale = state.scale();
        state.viewportChanged(QSizeF(800, 600));
        if (move.isEmpty()) {
            QVERIFY2(near(state.pan(), QPointF(0, 300 - 241.5)), qPrintable(text(state.pan())));
        } else {
            const QSizeF size = state.layoutSize() * scale;
            QCOMPARE(state.pan(), QPointF(CanvasState::clampPan(before.x(), size.width(), 800),
                                          CanvasState::clampPan(before.y(), size.height(), 600)));
        }
    }

    // Choosing an orientation (the same one too) places the map again at the
    // same zoom.
    void orientationPlacesAgain() {
        CanvasState state = stateOn(sixLeaves(), QSizeF(800, 600));
        state.setView(1.5, QPointF(-40, -30));
        state.selectOrientation(TreeOrientation::Vertical);
        // Choosing an orientation and placing the map are two calls, made in this order so that
        // the placement uses the new layout.
        state.placeInitially();
        QCOMPARE(state.pan(), QPointF(0, 0));
        state.dragChanged(QPointF(-20, -20));
        state.dragEnded();
        // The same orientation again: the drag has moved the pan away from (0, 0), so the check
        // below shows that the map was really placed anew.
        state.selectOrientation(TreeOrientation::Vertical);
        state.placeInitially();
        QCOMPARE(state.pan(), QPointF(0, 0));
        QCOMPARE(state.scale(), 1.5);
        QCOMPARE(state.orientation(), TreeOrientation::Vertical);
    }

    // A rebuilt document keeps the view as it is.
    void newDocumentKeepsTheView() {
        CanvasState state = stateOn(smallMap(), QSizeF(800, 600));
        state.setView(1.5, QPointF(12, 13));
        // The layout grows from 340 × 169.4 to 612 × 483, yet scale and pan stay, so an edit does
        // not make the map jump.
        state.setDoc(sixLeaves());
        QCOMPARE(state.scale(), 1.5);
        QCOMPARE(state.pan(), QPointF(12, 13));
        QCOMPARE(state.layoutSize(), QSizeF(612, 483));
    }

    void sharpen() {
        CanvasState state = stateOn(smallMap(), QSizeF(800, 600));
        QVERIFY(!state.sharpen());
        state.zoomIn();
        // zoomIn changes the scale at once, but renderZoom stays at the old value until sharpen is
        // called. sharpen returns whether it had anything to catch up with, so a second call
        // returns false.
        QCOMPARE(state.renderZoom(), 1.0);
        QVERIFY(state.sharpen());
        QCOMPARE(state.renderZoom(), 1.25);
        QVERIFY(!state.sharpen());
    }

    void storedOrientation_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("horizontal") << QVariant(QStringLiteral("horizontal")) << false;
        QTest::newRow("vertical") << QVariant(QStringLiteral("vertical")) << true;
        // The stored text is matched with its case. Anything but the exact "vertical" reads as
        // horizontal, an absent value included.
        QTest::newRow("capitalised") << QVariant(QStringLiteral("Vertical")) << false;
        QTest::newRow("other text") << QVariant(QStringLiteral("diagonal")) << false;
    }
    void storedOrientation() {
        QFETCH(QVariant, stored);
        QFETCH(bool, vertical);
        // The settings are shared by the process, and each row ends by storing "vertical".
        // Clearing them keeps a row from seeing what the one before it left.
        UserDefaults::shared().clear();
        if (stored.isValid())
            UserDefaults::shared().setValue(QStringLiteral("mapOrientation"), stored);
        QCOMPARE(TreeOrientations::stored(),
                 vertical ? TreeOrientation::Vertical : TreeOrientation::Horizontal);
        TreeOrientations::store(TreeOrientation::Vertical);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("mapOrientation")),
                 std::optional<QString>(QStringLiteral("vertical")));
    }

    void track_data() {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("zoom");
        QTest::newRow("very top") << 0.0 << 3.0;
        // The thumb is 9 high, so its centre travels from 4.5 to 115.5 on a track of 120.
        // Positions outside that range give the zoom at the nearer end.
        QTest::newRow("top half-thumb") << 4.5 << 3.0;
        QTest::newRow("above the track") << -30.0 << 3.0;
        QTest::newRow("very bottom") << 120.0 << 0.25;
        QTest::newRow("below the track") << 500.0 << 0.25;
        // The track is logarithmic: halfway lies the geometric mean of the limits, √0.75 ≈ 0.866,
        // and not their average of 1.625.
        QTest::newRow("middle") << 60.0 << std::sqrt(0.25 * 3.0);
        // A NaN passes through ordinary comparisons unnoticed, so its result is pinned down here:
        // the lowest zoom.
        QTest::newRow("not a number") << std::nan("") << 0.25;
    }
    void track() {
        QFETCH(double, y);
        QFETCH(double, zoom);
        QVERIFY(near(ZoomTrack::zoomAt(y, 0.25, 3.0, 120, 9), zoom, 1e-12));
    }

    void trackMarks() {
        // The thumb's centre and the mark's lower edge, measured from the top.
        const double thumbCentre = 120 - ZoomTrack::thumbOffset(1.0, 0.25, 3.0, 120, 9) - 4.5;
        QVERIFY(near(thumbCentre, 53.57, 0.005));
        // The mark uses the whole height of 120 instead of the thumb's travel, so 0.558 × 120 ≈
        // 66.95 from the bottom, and it lies about half a pixel from the thumb's centre.
        QVERIFY(near(120 - ZoomTrack::markOffset(0.25, 3.0, 120), 53.05, 0.005));
        QCOMPARE(ZoomTrack::thumbOffset(0.25, 0.25, 3.0, 120, 9), 0.0);
        QVERIFY(near(ZoomTrack::thumbOffset(3.0, 0.25, 3.0, 120, 9), 111));
        QCOMPARE(ZoomTrack::helpText(1.0), QStringLiteral("Drag to zoom (100%)"));
        QCOMPARE(ZoomTrack::helpText(0.25), QStringLiteral("Drag to zoom (25%)"));
        // 12.5% rounds up to 13%, unlike the percentages of BatchProgress, which are cut down.
        QCOMPARE(ZoomTrack::helpText(0.125), QStringLiteral("Drag to zoom (13%)"));
        // The factor is 1.2, which is not the 1.25 that zoomIn applies for each press.
        QVERIFY(near(3.0 * ZoomTrack::buttonFactor, 3.6));
    }
};

QUILLORY_TEST_MAIN(CanvasStateTest)
#include "tst_canvasstate.moc"

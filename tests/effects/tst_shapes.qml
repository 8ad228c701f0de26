import QtQuick
import QtTest
import Quillory

// The boxes as the renderer draws them: the themed rectangle, square or
// with continuous corners, and the box with circular ones; the stroke
// centred on the edge in all of them.
TestCase {
    id: testCase
    name: "Shapes"
    when: windowShown
    width: 300
    height: 200
    visible: true

    Component {
        id: shapeComponent
        Rectangle {
            width: 120
            height: 80
            color: Theme.paper
            property alias shape: shape
            ThemeShape {
                id: shape
                x: 20
                y: 20
                width: 80
                height: 40
            }
        }
    }

    Component {
        id: boxComponent
        Rectangle {
            width: 120
            height: 80
            color: Theme.paper
            property alias box: box
            BoxShape {
                id: box
                x: 20
                y: 20
                width: 80
                height: 40
            }
        }
    }

    function init() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }
    function cleanupTestCase() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }

    // Channels within two steps of 255, as blending rounds them.
    function near(color, expected) {
        return Math.abs(color.r - expected.r) <= 2 / 255 && Math.abs(color.g - expected.g) <= 2 / 255
            && Math.abs(color.b - expected.b) <= 2 / 255
    }

    // Each [x, y, colour]: a colour, "paper", "half red" (half of pure red
    // over the paper) or "between" (neither the paper nor a pure colour,
    // as a smoothed edge's pixel is).
    function checkPixels(image, expected) {
        const paper = Theme.paper
        const halfRed = Qt.rgba((paper.r + 1) / 2, paper.g / 2, paper.b / 2, 1)
        for (const [x, y, wanted] of expected) {
            const found = image.pixel(x, y)
            if (wanted === "between") {
                verify(!near(found, paper) && !near(found, "red") && !near(found, "blue"),
                       `(${x}, ${y}) is ${found}, not a smoothed edge`)
                continue
            }
            const colour = wanted === "paper" ? paper : wanted === "half red" ? halfRed : wanted
            verify(near(found, colour), `(${x}, ${y}) is ${found}, not ${colour}`)
        }
    }

    // The stroke of 4 lies on the edge at x = 20: from 18 to 22.
    function test_themeShapeDrawsItsEdges_data() {
        const red = Qt.rgba(1, 0, 0, 1)
        const blue = Qt.rgba(0, 0, 1, 1)
        return [
            { tag: "square, filled and stroked", radius: 0, fill: red, stroke: blue, width: 4,
              expect: [[19, 40, blue], [21, 40, blue], [23, 40, red], [60, 40, red], [19, 19, blue],
                       [98, 58, blue], [101, 61, blue], [16, 40, "paper"], [60, 16, "paper"]] },
            { tag: "square, filled only", radius: 0, fill: red, stroke: blue, width: 0,
              expect: [[19, 40, "paper"], [20, 40, red], [99, 59, red], [100, 40, "paper"]] },
            { tag: "square, stroked only", radius: 0, fill: "transparent", stroke: blue, width: 4,
              expect: [[19, 40, blue], [60, 40, "paper"], [60, 21, blue]] },
            // Half of the red over the paper: colours given to the quads
            // unpremultiplied would show brighter than the paper allows.
            { tag: "square, translucent fill", radius: 0, fill: Qt.rgba(1, 0, 0, 0.5),
              stroke: blue, width: 0, expect: [[60, 40, "half red"]] },
            { tag: "rounded", radius: 12, fill: red, stroke: blue, width: 4,
              expect: [[19, 40, blue], [60, 40, red], [19, 19, "paper"]] }
        ]
    }
    function test_themeShapeDrawsItsEdges(data) {
        const host = createTemporaryObject(shapeComponent, testCase)
        host.shape.radius = data.radius
        host.shape.fillColor = data.fill
        host.shape.strokeColor = data.stroke
        host.shape.strokeWidth = data.width
        waitForRendering(host)
        checkPixels(grabImage(host), data.expect)
    }

    // Radius 12 at (20, 20): the arc's centre is (32, 32), so the corner
    // pixel lies well outside it and (24, 24) well inside.
    function test_boxDrawsItsCorners_data() {
        const red = Qt.rgba(1, 0, 0, 1)
        const blue = Qt.rgba(0, 0, 1, 1)
        return [
            { tag: "rounded fill", radius: 12, fill: red, width: 0,
              expect: [[20, 20, "paper"], [24, 24, red], [60, 40, red], [99, 59, "paper"],
                       [20, 40, red], [99, 40, red], [60, 20, red], [60, 59, red], [16, 40, "paper"]] },
            { tag: "rounded top", radius: 12, corners: BoxShape.TopLeft | BoxShape.TopRight, fill: red, width: 0,
              expect: [[20, 20, "paper"], [99, 20, "paper"], [20, 59, red], [99, 59, red]] },
            // Corners alone on their edge keep their radius on a strip
            // narrower than two of them.
            { tag: "strip rounded on its left", radius: 12, corners: BoxShape.TopLeft | BoxShape.BottomLeft,
              boxWidth: 14, fill: red, width: 0,
              expect: [[21, 24, "paper"], [33, 20, red], [33, 59, red], [20, 40, red]] },
            // A smoothed edge: the pixel the arc crosses halfway is neither.
            { tag: "smoothed arc", radius: 12, fill: red, width: 0,
              expect: [[23, 23, "between"]] },
            { tag: "rounded stroke", radius: 12, fill: "transparent", stroke: blue, width: 4,
              expect: [[19, 40, blue], [21, 40, blue], [60, 40, "paper"], [60, 19, blue],
                       [60, 60, blue], [20, 20, "paper"], [17, 40, "paper"], [22, 21, "between"]] },
            { tag: "translucent", radius: 12, fill: Qt.rgba(1, 0, 0, 0.5), width: 0,
              expect: [[60, 40, "half red"]] }
        ]
    }
    function test_boxDrawsItsCorners(data) {
        const host = createTemporaryObject(boxComponent, testCase)
        host.box.radius = data.radius
        if (data.boxWidth !== undefined)
            host.box.width = data.boxWidth
        if (data.corners !== undefined)
            host.box.roundedCorners = data.corners
        host.box.fillColor = data.fill
        host.box.strokeColor = data.stroke || "transparent"
        host.box.strokeWidth = data.width
        waitForRendering(host)
        checkPixels(grabImage(host), data.expect)
    }

    // The theme's radius is the default: a shape made in the vintage theme
    // turns round in the modern one.
    function test_followsTheThemeRadius() {
        const host = createTemporaryObject(shapeComponent, testCase)
        host.shape.fillColor = "red"
        waitForRendering(host)
        verify(Qt.colorEqual(grabImage(host).pixel(20, 20), "red"))
        MindMapStore.appearance.appTheme = Appearance.Modern
        tryVerify(() => Qt.colorEqual(grabImage(host).pixel(20, 20), Theme.paper), 2000,
                  "a rounded corner")
        verify(Qt.colorEqual(grabImage(host).pixel(60, 40), "red"))
    }
}

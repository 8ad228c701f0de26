import QtQuick
import QtTest
import Quillory

// The themed rectangle as the renderer draws it: square corners as plain
// quads, rounded ones painted; the stroke centred on the edge in both.
TestCase {
    id: testCase
    name: "ThemeShape"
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

    // The stroke of 4 lies on the edge at x = 20: from 18 to 22.
    function test_drawsWhereThePainterDid_data() {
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
    function test_drawsWhereThePainterDid(data) {
        const host = createTemporaryObject(shapeComponent, testCase)
        host.shape.radius = data.radius
        host.shape.fillColor = data.fill
        host.shape.strokeColor = data.stroke
        host.shape.strokeWidth = data.width
        waitForRendering(host)
        const paper = Theme.paper
        const halfRed = Qt.rgba((paper.r + 1) / 2, paper.g / 2, paper.b / 2, 1)
        const image = grabImage(host)
        for (const [x, y, expected] of data.expect) {
            const wanted = expected === "paper" ? paper : expected === "half red" ? halfRed : expected
            verify(near(image.pixel(x, y), wanted),
                   `(${x}, ${y}) is ${image.pixel(x, y)}, not ${wanted}`)
        }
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

import QtQuick
import Quillory

// A rectangle with continuous corners of `radius` (square at 0), filled
// and/or stroked. The stroke is centred on the outline, so half of it lies
// outside the item.
Item {
    id: root

    property real radius: Theme.radius
    property color fillColor: "transparent"
    property color strokeColor: "transparent"
    property real strokeWidth: 0

    readonly property bool square: radius <= 0
    readonly property real margin: Math.ceil(strokeWidth / 2) + 1

    // The margin keeps the outer half of the stroke and its smoothed edge
    // inside the painted area. Square corners need no painting: a square
    // shape costs a frame far less than a painted texture. Hidden, a
    // painted item would still paint its texture; without a size it paints
    // none.
    PaintedShape {
        visible: !root.square
        x: -root.margin
        y: -root.margin
        width: root.square ? 0 : root.width + 2 * root.margin
        height: root.square ? 0 : root.height + 2 * root.margin
        inset: root.margin
        radius: root.radius
        fillColor: root.fillColor
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth
    }
    BoxShape {
        visible: root.square
        anchors.fill: parent
        fillColor: root.fillColor
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth
    }
}

import QtQuick
import QtQuick.Shapes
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
    // Multisampled edges; off for a shape that is only a mask, whose layer
    // would not be drawn while the mask is hidden.
    property bool multisample: radius > 0

    readonly property real margin: Math.ceil(strokeWidth / 2) + 1

    Shape {
        x: -root.margin
        y: -root.margin
        width: root.width + 2 * root.margin
        height: root.height + 2 * root.margin
        // Multisampling smooths the curves; the margin keeps the outer half of
        // the stroke inside the layer.
        layer.enabled: root.multisample
        layer.samples: 4

        ShapePath {
            fillColor: root.fillColor
            strokeColor: root.strokeWidth > 0 ? root.strokeColor : "transparent"
            strokeWidth: root.strokeWidth
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathSvg {
                path: Theme.shapePath(root.width, root.height, root.radius, root.margin)
            }
        }
    }
}

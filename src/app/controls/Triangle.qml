import QtQuick
import QtQuick.Shapes
import Quillory

// A triangle inscribed in the item, pointing up.
Shape {
    id: root

    property color color: Theme.yellow

    layer.enabled: true
    layer.samples: 4

    ShapePath {
        fillColor: root.color
        strokeColor: "transparent"
        PathSvg {
            path: Theme.trianglePath(root.width, root.height)
        }
    }
}

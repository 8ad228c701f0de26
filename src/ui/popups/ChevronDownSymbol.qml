import QtQuick
import QtQuick.Shapes

// A small downward chevron, stroked in `color`.
Shape {
    id: root

    property color color: "black"
    property real lineWidth: 1.6

    implicitWidth: 8
    implicitHeight: 8
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.color
        strokeWidth: root.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        startX: root.width * 0.1
        startY: root.height * 0.3
        PathLine {
            x: root.width * 0.5
            y: root.height * 0.72
        }
        PathLine {
            x: root.width * 0.9
            y: root.height * 0.3
        }
    }
}

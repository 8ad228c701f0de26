import QtQuick
import QtQuick.Shapes

// A check mark, stroked in `color`.
Shape {
    id: root

    property color color: "black"
    property real lineWidth: 2.2

    implicitWidth: 11
    implicitHeight: 11
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.color
        strokeWidth: root.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        startX: root.width * 0.1
        startY: root.height * 0.55
        PathLine {
            x: root.width * 0.4
            y: root.height * 0.85
        }
        PathLine {
            x: root.width * 0.92
            y: root.height * 0.15
        }
    }
}

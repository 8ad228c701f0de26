import QtQuick
import QtQuick.Shapes

// A magnifying glass, stroked in `color`.
Shape {
    id: root

    property color color: "black"

    implicitWidth: 11
    implicitHeight: 11
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1.8
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: root.width * 0.42
            centerY: root.height * 0.42
            radiusX: root.width * 0.32
            radiusY: root.height * 0.32
            startAngle: 0
            sweepAngle: 360
        }
    }
    ShapePath {
        strokeColor: root.color
        strokeWidth: 2
        capStyle: ShapePath.RoundCap
        startX: root.width * 0.66
        startY: root.height * 0.66
        PathLine {
            x: root.width * 0.92
            y: root.height * 0.92
        }
    }
}

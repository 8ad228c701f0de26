import QtQuick
import QtQuick.Shapes

// A horizontal double-headed arrow.
Shape {
    id: root

    property color color: "black"

    implicitWidth: 12
    implicitHeight: 10
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1.6
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathMove { x: root.width * 0.06; y: root.height * 0.5 }
        PathLine { x: root.width * 0.94; y: root.height * 0.5 }
        PathMove { x: root.width * 0.3; y: root.height * 0.2 }
        PathLine { x: root.width * 0.06; y: root.height * 0.5 }
        PathLine { x: root.width * 0.3; y: root.height * 0.8 }
        PathMove { x: root.width * 0.7; y: root.height * 0.2 }
        PathLine { x: root.width * 0.94; y: root.height * 0.5 }
        PathLine { x: root.width * 0.7; y: root.height * 0.8 }
    }
}

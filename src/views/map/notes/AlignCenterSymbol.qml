import QtQuick
import QtQuick.Shapes

// Centred text lines: four bars of alternating length.
Shape {
    id: root

    property color color: "black"

    implicitWidth: 10
    implicitHeight: 10
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1.6
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathMove { x: root.width * 0.05; y: root.height * 0.12 }
        PathLine { x: root.width * 0.95; y: root.height * 0.12 }
        PathMove { x: root.width * 0.25; y: root.height * 0.37 }
        PathLine { x: root.width * 0.75; y: root.height * 0.37 }
        PathMove { x: root.width * 0.05; y: root.height * 0.63 }
        PathLine { x: root.width * 0.95; y: root.height * 0.63 }
        PathMove { x: root.width * 0.25; y: root.height * 0.88 }
        PathLine { x: root.width * 0.75; y: root.height * 0.88 }
    }
}

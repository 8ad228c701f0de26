import QtQuick
import Qt5Compat.GraphicalEffects

// One of the screen's small symbols (symbols/NAME.svg), drawn in `color` at
// `size` points square.
Item {
    id: root

    property string name
    property color color: "black"
    property real size: 12

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        anchors.fill: parent
        source: root.name !== "" ? Qt.resolvedUrl("symbols/" + root.name + ".svg") : ""
        sourceSize.width: Math.ceil(root.size * 2)
        sourceSize.height: Math.ceil(root.size * 2)
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: image
        source: image
        color: root.color
    }
}

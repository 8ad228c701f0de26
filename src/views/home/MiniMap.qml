pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The cover's preview of a map's first two levels: a dot for the root and a
// bar per branch, as wide as the list model says.
Row {
    id: root

    property var bars: []
    property color tint: Theme.ink

    spacing: 10

    BoxShape {
        width: 18
        height: 18
        radius: 9
        anchors.verticalCenter: parent.verticalCenter
        fillColor: root.tint
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        // As many bars as a preview can show, each hidden while the map
        // has no branch for it: a cell handed another document keeps them
        // rather than making them again.
        Repeater {
            model: HomeStyle.miniMapBarLimit
            delegate: BoxShape {
                required property int index
                visible: index < root.bars.length
                width: visible ? root.bars[index] : 0
                height: 6
                // Translucent by its colour rather than the item's opacity:
                // an opacity of its own gives each bar a node that the
                // renderer walks and blends by every frame, for the same
                // pixels.
                fillColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.tint.a * 0.85)
            }
        }
    }
}

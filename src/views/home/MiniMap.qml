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

    Rectangle {
        width: 18
        height: 18
        radius: 9
        antialiasing: true
        anchors.verticalCenter: parent.verticalCenter
        color: root.tint
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Repeater {
            model: root.bars
            delegate: Rectangle {
                required property real modelData
                width: modelData
                height: 6
                color: root.tint
                opacity: 0.85
            }
        }
    }
}

import QtQuick
import Quillory

// The recording dot: blue while nothing records, red and pulsing while it
// records.
Item {
    id: root

    property bool active: false
    property bool on: true

    width: 16
    height: 16

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.active ? Theme.red : Theme.blue
        opacity: root.active && !root.on ? 0.15 : 1.0
        Behavior on opacity {
            enabled: root.active
            NumberAnimation {
                duration: 600
                easing.type: Easing.InOutQuad
            }
        }
    }

    // Between full and faint for as long as it is active.
    Timer {
        interval: 600
        repeat: true
        running: root.active
        triggeredOnStart: true
        onTriggered: root.on = !root.on
        onRunningChanged: if (!running) root.on = true
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// A small indeterminate spinner: eight dots around a circle, fading in turn.
Item {
    id: root

    property color color: Theme.paper

    implicitWidth: 14
    implicitHeight: 14

    Repeater {
        model: 8
        delegate: Rectangle {
            required property int index
            width: 3
            height: 3
            radius: 1.5
            antialiasing: true
            color: root.color
            opacity: 0.25 + 0.75 * index / 7
            x: root.width / 2 - width / 2 + (root.width / 2 - 1.5) * Math.cos(index * Math.PI / 4)
            y: root.height / 2 - height / 2 + (root.height / 2 - 1.5) * Math.sin(index * Math.PI / 4)
        }
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: root.visible
    }
}

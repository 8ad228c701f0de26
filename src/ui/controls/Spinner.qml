pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// A small indeterminate spinner: eight dots around a circle, the brightest
// going round clockwise once a second with the others fading behind it.
// It moves in eight steps from a timer rather than turning every frame: a
// spinner that turns has the whole window drawn again at the screen's
// rate, and under software rendering that took one or two cores from the
// transcription the spinner waits on.
Item {
    id: root

    property color color: Theme.ink
    property real size: 14
    // The dot that is brightest, counted clockwise from the right.
    property int head: 7

    readonly property real dot: Math.max(3, Math.round(size / 5))

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Indicator

    Repeater {
        model: 8
        delegate: Rectangle {
            required property int index
            // Steps behind the brightest dot.
            readonly property int behind: (root.head - index + 8) % 8

            width: root.dot
            height: root.dot
            radius: root.dot / 2
            antialiasing: true
            // Faded by its colour rather than an opacity of its own, which
            // would give each dot a node of its own to blend by.
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * (1 - 0.75 * behind / 7))
            x: (root.width - width) / 2 + (root.width - width) / 2 * Math.cos(index * Math.PI / 4)
            y: (root.height - height) / 2 + (root.height - height) / 2 * Math.sin(index * Math.PI / 4)
        }
    }

    // Stepped on the clock's eighths of a second rather than from whenever
    // it came on screen: spinners shown together (the processing panel over
    // a map's progress strip) then step in the same frame, not in one each.
    Timer {
        interval: 125 - Date.now() % 125
        repeat: true
        running: root.visible
        onTriggered: {
            const now = Date.now();
            root.head = (Math.floor(now / 125) + 7) % 8;
            interval = 125 - now % 125;
        }
    }
}

import QtQuick
import Quillory

// A flat bar 12 high: filled to `value` (0 to 1), or, while `value` is
// undefined, a block of 0.3 of the width sweeping back and forth.
Item {
    id: bar

    property var value: undefined
    readonly property bool determinate: value !== undefined && value !== null
    property bool sweep: false

    implicitHeight: 12
    // Read as a progress bar from 0 to 1; no value while it sweeps.
    readonly property real from: 0
    readonly property real to: 1
    Accessible.role: Accessible.ProgressBar
    // What is in progress, as the panel's title says it.
    property string name
    Accessible.name: name

    onDeterminateChanged: if (!determinate) sweep = true
    Component.onCompleted: if (!determinate) sweep = true

    ThemeClip {
        anchors.fill: parent
        radius: 10

        Rectangle {
            anchors.fill: parent
            color: Theme.paper
        }
        Rectangle {
            visible: bar.determinate
            height: bar.height
            width: Math.max(0, bar.width * (bar.determinate ? bar.value : 0))
            color: Theme.blue
            Behavior on width {
                EaseOutAnimation {
                    duration: 300
                }
            }
        }
        Rectangle {
            id: sweeper
            visible: !bar.determinate
            height: bar.height
            width: 0.3 * bar.width
            color: Theme.blue

            SequentialAnimation on x {
                running: bar.sweep && !bar.determinate
                loops: Animation.Infinite
                NumberAnimation {
                    from: 0
                    to: 0.7 * bar.width
                    duration: 900
                    easing.type: Easing.InOutQuad
                }
                NumberAnimation {
                    from: 0.7 * bar.width
                    to: 0
                    duration: 900
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    ThemeShape {
        anchors.fill: parent
        radius: Theme.modern ? 10 : 0
        strokeColor: Theme.line
        strokeWidth: Theme.modern ? 1 : 2
    }
}

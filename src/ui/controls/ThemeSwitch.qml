import QtQuick
import QtQuick.Controls.Basic
import Quillory

// A switch whose track is Theme.blue when on and the theme's muted grey
// when off, with a paper knob (the control style's own switch takes its
// colour from a grey of the palette).
Switch {
    id: control

    readonly property color trackColor: checked ? Theme.blue : Theme.muted

    indicator: Rectangle {
        objectName: "switchTrack"
        implicitWidth: 38
        implicitHeight: 22
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.trackColor
        opacity: control.enabled ? 1 : 0.5

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: parent.height - 6
            height: width
            radius: width / 2
            color: Theme.paper

            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
    }
}

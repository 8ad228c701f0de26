import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The continuous text-size slider, small and tinted blue; every movement is
// stored at once.
Slider {
    id: control

    property string help

    from: NotesSettings.minimumScale
    to: NotesSettings.maximumScale
    value: NotesSettings.scale
    live: true
    implicitHeight: 16
    padding: 0
    onMoved: NotesSettings.slideTo(value)
    Accessible.name: help

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 4

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.grey(0.85)
            opacity: Theme.modern ? 1 : 0.25
        }
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.blue
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 14
        height: 14
        radius: 7
        color: Theme.paper
        border.color: Theme.blue
        border.width: 2
    }

    ToolTip.visible: hovered && help !== ""
    ToolTip.text: help
    ToolTip.delay: 500
}

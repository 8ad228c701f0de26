import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillory

// A plain "A" of the given size in a 22-point-high frame that takes clicks.
T.AbstractButton {
    id: control

    property real size: 11
    property string help

    implicitHeight: 22
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

    Accessible.name: help
    contentItem: Text {
        Accessible.ignored: true
        text: "A"
        font: Theme.font(control.size, Font.Bold)
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    ToolTip.visible: hovered && help !== ""
    ToolTip.text: help
    ToolTip.delay: 500
}

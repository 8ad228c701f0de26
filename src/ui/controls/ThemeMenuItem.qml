import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import QtQuick.Layouts
import Quillory

// A menu entry in the theme's colours, its shortcut (when it has one) on
// the right.
MenuItem {
    id: item

    property string shortcutText: ""

    font: Theme.font(13, Font.Normal)
    Accessible.name: Toolkit.withoutMnemonic(item.text)
    leftPadding: 12
    rightPadding: 12
    contentItem: RowLayout {
        spacing: 24
        IconLabel {
            Layout.fillWidth: true
            mirrored: item.mirrored
            alignment: Qt.AlignLeft | Qt.AlignVCenter
            text: item.text
            font: item.font
            color: item.highlighted ? Theme.paper : Theme.ink
            opacity: item.enabled ? 1 : 0.4
        }
        Text {
            objectName: "shortcutLabel"
            visible: item.shortcutText !== ""
            text: item.shortcutText
            font: item.font
            color: item.highlighted ? Theme.paper : Theme.muted
            opacity: item.enabled ? 1 : 0.4
            verticalAlignment: Text.AlignVCenter
        }
    }
    background: Rectangle {
        implicitWidth: 240
        implicitHeight: 28
        color: item.highlighted ? Theme.ink : "transparent"
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillory

// A menu entry in the theme's colours, its shortcut (when it has one) on
// the right.
MenuItem {
    id: item

    property string shortcutText: ""

    font: Theme.font(13, Font.Normal)
    contentItem: RowLayout {
        spacing: 24
        Text {
            Layout.fillWidth: true
            text: item.text
            font: item.font
            color: item.highlighted ? Theme.paper : Theme.ink
            opacity: item.enabled ? 1 : 0.4
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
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

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Quillory

// The window's menu bar in the theme's paper and ink, with a rule below.
MenuBar {
    id: bar

    delegate: MenuBarItem {
        id: barItem
        font: Theme.font(13, Font.Medium)
        // IconLabel draws the title's mnemonic ("&File") as the style does.
        contentItem: IconLabel {
            objectName: "menuTitle"
            mirrored: barItem.mirrored
            alignment: Qt.AlignLeft | Qt.AlignVCenter
            text: barItem.text
            font: barItem.font
            color: barItem.highlighted ? Theme.paper : Theme.ink
        }
        background: Rectangle {
            implicitHeight: 28
            color: barItem.highlighted ? Theme.ink : "transparent"
        }
    }
    background: Rectangle {
        implicitHeight: 28
        color: Theme.paper
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.line
        }
    }
}

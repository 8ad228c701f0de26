import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The window's menu bar in the theme's paper and ink, with a rule below.
MenuBar {
    id: bar

    delegate: MenuBarItem {
        id: barItem
        font: Theme.font(13, Font.Medium)
        contentItem: Text {
            text: barItem.text
            font: barItem.font
            color: barItem.highlighted ? Theme.paper : Theme.ink
            verticalAlignment: Text.AlignVCenter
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

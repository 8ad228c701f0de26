import QtQuick
import Quillory

// One document of the processing run: a square in the status colour, the
// title, and the status label.
Item {
    id: row

    property string title
    property string label
    property color statusColor: Theme.muted
    property color labelColor: Theme.muted
    property bool current: false

    implicitHeight: Math.max(titleText.implicitHeight, labelText.implicitHeight) + 16

    ThemeCard {
        anchors.fill: parent
        fill: row.current ? Qt.rgba(Theme.yellow.r, Theme.yellow.g, Theme.yellow.b, 0.3) : Theme.paper
        border: row.current ? Theme.ink : Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.15)
        lineWidth: row.current ? 2 : 1
    }

    Rectangle {
        id: square
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        color: row.statusColor
    }

    PanelText {
        id: titleText
        anchors.left: square.right
        anchors.leftMargin: 10
        anchors.right: labelText.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        size: 13
        weight: row.current ? Font.Bold : Font.Medium
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }

    PanelText {
        id: labelText
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        size: 11
        weight: Font.Bold
        tracking: Theme.modern ? 0 : 0.8
        color: row.labelColor
        maximumLineCount: 1
    }
}

import QtQuick
import Quillory

// The check box of selection mode: blue with a check mark when selected.
Item {
    id: root

    property bool selected: false
    readonly property var look: HomeStyle.look(Theme.appTheme)

    width: 22
    height: 22

    Rectangle {
        anchors.fill: parent
        radius: root.look.radius
        antialiasing: true
        color: root.selected ? Theme.blue : Theme.paper
    }
    Text {
        visible: root.selected
        anchors.centerIn: parent
        text: HomeTexts.checkSymbol
        font.pixelSize: 13
        font.weight: Font.Black
        color: Theme.paper
    }
    // The outline is centred on the edge, as a stroked shape is.
    Rectangle {
        x: -width / 2 + root.width / 2
        y: -height / 2 + root.height / 2
        width: root.width + root.look.rowStroke
        height: root.height + root.look.rowStroke
        radius: root.look.radius > 0 ? root.look.radius + root.look.rowStroke / 2 : 0
        antialiasing: true
        color: "transparent"
        border.color: Theme.line
        border.width: root.look.rowStroke
    }
}

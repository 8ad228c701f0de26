import QtQuick
import Quillory

// The check box of selection mode: blue with a check mark when selected.
Item {
    id: root

    property bool selected: false
    readonly property var look: HomeStyle.look(Theme.appTheme)

    width: 22
    height: 22

    // The outline is centred on the edge, as on the cards.
    BoxShape {
        anchors.fill: parent
        radius: root.look.radius
        fillColor: root.selected ? Theme.blue : Theme.paper
        strokeColor: Theme.line
        strokeWidth: root.look.rowStroke
    }
    Text {
        visible: root.selected
        anchors.centerIn: parent
        text: HomeTexts.checkSymbol
        font.pixelSize: 13
        font.weight: Font.Black
        color: Theme.paper
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The "•••" button that opens a card's menu below itself.
Item {
    id: root

    signal clicked

    width: 36
    height: 26

    ThemeCard {
        anchors.fill: parent
        fill: Theme.paper
        lineWidth: 2

        Text {
            Accessible.ignored: true
            anchors.centerIn: parent
            text: HomeTexts.moreSymbol
            font: Theme.font(12, Font.Bold)
            color: Theme.ink
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    Accessible.role: Accessible.Button
    Accessible.name: HomeTexts.more
    Accessible.onPressAction: root.clicked()
    ToolTip.visible: area.containsMouse
    ToolTip.text: HomeTexts.more
    ToolTip.delay: 500
}

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The "•••" button that opens a card's menu below itself.
Item {
    id: root

    signal clicked

    width: 36
    height: 26
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space || Popups.isMenuKey(event.key, event.modifiers)) {
            event.accepted = true;
            root.clicked();
        }
    }

    ThemeCard {
        anchors.fill: parent
        fill: Theme.paper
        lineWidth: 2
        // The dots keep clear of the corners. A clip would draw them through
        // a layer, which the card's every move while the grid scrolls under
        // the pointer would draw again in a frame of its own.
        clipsContent: false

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
    FocusMark {
        controlRadius: Theme.radius
    }
    Accessible.role: Accessible.Button
    Accessible.name: HomeTexts.more
    Accessible.onPressAction: if (root.enabled) root.clicked()
    ToolTip.visible: area.containsMouse
    ToolTip.text: HomeTexts.more
    ToolTip.delay: 500
}

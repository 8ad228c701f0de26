pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The toolbar's search field: a glass, the text field and, while there is
// text, a button that clears it.
ThemeCard {
    id: root

    required property HomeViewModel viewModel
    readonly property alias field: field

    width: 170
    height: 28
    fill: Theme.paper
    lineWidth: 2
    // Glass, field and button sit inside the corners; the field clips its
    // own text.
    clipsContent: false

    Row {
        x: 8
        width: parent.width - 16
        height: parent.height
        spacing: 6

        MagnifierSymbol {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.ink
        }
        TextField {
            id: field
            objectName: "searchField"
            width: parent.width - 11 - 6 - (clear.visible ? clear.width + 6 : 0)
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            background: null
            text: root.viewModel.search
            placeholderText: HomeTexts.searchPrompt
            placeholderTextColor: Theme.muted
            color: Theme.ink
            selectionColor: Theme.blue
            selectedTextColor: Theme.paper
            font: Theme.font(13, Font.Normal)
            cursorDelegate: Rectangle {
                width: 1.5
                color: Theme.blue
                visible: field.activeFocus
            }
            onTextEdited: root.viewModel.search = text
            Accessible.name: placeholderText
        }
        Item {
            id: clear
            objectName: "clearSearch"
            visible: root.viewModel.search !== ""
            width: clearText.implicitWidth
            height: parent.height

            Text {
                id: clearText
                Accessible.ignored: true
                anchors.centerIn: parent
                text: HomeTexts.clearSymbol
                font: Theme.font(11, Font.Bold)
                color: Theme.ink
            }
            MouseArea {
                id: clearArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.viewModel.clearSearch()
            }
            ToolTip.visible: clearArea.containsMouse
            ToolTip.text: HomeTexts.clearSearch
            ToolTip.delay: 500
            Accessible.role: Accessible.Button
            Accessible.name: HomeTexts.clearSearch
            Accessible.onPressAction: root.viewModel.clearSearch()
        }
    }
}

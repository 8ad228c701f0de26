import QtQuick
import Quillory

// A plain placeholder for a screen that is wired in later: its name and
// its buttons, one per callback.
Rectangle {
    id: screen

    property string name
    property string detail
    property var actions: []

    signal action(int index)

    color: Theme.paper

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.name
            font: Theme.font(24, Font.Bold)
            color: Theme.ink
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.detail
            font: Theme.font(13, Font.Normal)
            color: Theme.muted
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: screen.actions
                BlockButton {
                    required property int index
                    required property string modelData
                    text: modelData
                    onClicked: screen.action(index)
                }
            }
        }
    }
}

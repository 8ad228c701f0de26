import QtQuick
import Quillory

// What the screen shows while there is no document: a large record button,
// a button for a typed note and what the application does.
Item {
    id: root

    signal newRecording
    signal newNote

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 22

        Item {
            objectName: "emptyRecordButton"
            Accessible.role: Accessible.Button
            Accessible.name: HomeTexts.emptyRecord
            Accessible.onPressAction: root.newRecording()
            width: 140
            height: 140
            anchors.horizontalCenter: parent.horizontalCenter

            Rectangle {
                anchors.fill: parent
                radius: 70
                antialiasing: true
                color: Theme.red
            }
            Rectangle {
                width: 34
                height: 34
                radius: 17
                antialiasing: true
                anchors.centerIn: parent
                color: Theme.paper
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.newRecording()
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: HomeTexts.emptyRecord
            font: Theme.font(16, Font.Medium)
            color: Theme.ink
        }
        MarkedButton {
            objectName: "emptyNoteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: HomeTexts.emptyNote
            fill: Theme.blue
            textColor: Theme.paper
            markSize: 9
            markSpacing: 8
            onClicked: root.newNote()
        }
        Text {
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: HomeTexts.emptyExplanation
            font: Theme.font(13, Font.Normal)
            color: Theme.muted
        }
    }
}

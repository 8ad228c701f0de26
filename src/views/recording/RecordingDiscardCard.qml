import QtQuick
import Quillory

// The question that takes the button row's place before a recording of some
// length is thrown away.
Item {
    id: root

    required property RecordingViewModel model

    objectName: "discardCard"
    // Read as a dialog: the question, then what goes.
    Accessible.role: Accessible.Dialog
    Accessible.name: root.model.texts.discardQuestion
    Accessible.description: root.model.discardMessage
    width: content.width + 32
    height: content.height + 32

    ThemeCard {
        anchors.fill: parent
        fill: Theme.paper
        lineWidth: Theme.modern ? 1 : 3
    }

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.texts.discardQuestion
            font: Theme.font(15, Font.Bold)
            color: Theme.ink
        }
        Text {
            objectName: "discardMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 360)
            text: root.model.discardMessage
            font: Theme.font(12, Font.Normal)
            color: Theme.ink
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            BlockButton {
                objectName: "keepButton"
                text: root.model.texts.keepRecording
                fill: Theme.paper
                textColor: Theme.ink
                // Reached with Tab; a click leaves the keys with the screen.
                focusPolicy: Qt.TabFocus
                onClicked: root.model.keepRecording()
            }
            BlockButton {
                objectName: "confirmDiscardButton"
                text: root.model.confirmDiscardText
                fill: Theme.red
                textColor: Theme.paper
                focusPolicy: Qt.TabFocus
                onClicked: root.model.discardRecording()
            }
        }
    }
}

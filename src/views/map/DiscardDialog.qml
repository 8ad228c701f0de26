import QtQuick
import Quillory

// Asks before a discard, in the words the screen works out for what it
// removes. Escape cancels.
Item {
    id: root

    property var screen

    BauhausDialog {
        id: frame
        anchors.fill: parent
        title: root.screen.discardTitle
        accent: Theme.red
        maxWidth: 440
        description: root.screen.discardHeading

        Text {
            objectName: "discardHeading"
            width: frame.contentWidth
            text: root.screen.discardHeading
            font: Theme.font(17, Font.Bold)
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "discardBody"
            width: frame.contentWidth
            text: root.screen.discardBody
            font: Theme.font(13, Font.Normal)
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        Item {
            width: frame.contentWidth
            height: buttons.height

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 12

                BlockButton {
                    objectName: "cancelDiscardButton"
                    text: root.screen.cancelLabel
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: root.screen.cancelDiscard()
                }
                BlockButton {
                    objectName: "confirmDiscardButton"
                    text: root.screen.yesDiscardLabel
                    fill: Theme.red
                    textColor: Theme.paper
                    onClicked: root.screen.confirmDiscard()
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: root.screen.cancelDiscard()
    }
}

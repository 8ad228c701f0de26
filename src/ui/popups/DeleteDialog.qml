import QtQuick
import Quillory

// Asks before a document goes to the Trash. Escape cancels; no shortcut
// deletes: the keyboard reaches "Yes, Delete" only by moving the focus to it.
Item {
    id: root

    property string title

    signal deleteConfirmed
    signal cancel

    BauhausDialog {
        id: frame
        anchors.fill: parent
        title: Popups.deleteTitle
        accent: Theme.red
        maxWidth: 440
        description: Popups.deleteQuestion(root.title)

        Text {
            width: frame.contentWidth
            text: Popups.deleteQuestion(root.title)
            font: Theme.font(17, Font.Bold)
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        Text {
            width: frame.contentWidth
            text: Popups.deleteExplanation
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
                    objectName: "cancelButton"
                    text: Popups.cancel
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: root.cancel()
                }
                BlockButton {
                    objectName: "deleteButton"
                    text: Popups.yesDelete
                    fill: Theme.red
                    textColor: Theme.paper
                    onClicked: root.deleteConfirmed()
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: root.cancel()
    }
}

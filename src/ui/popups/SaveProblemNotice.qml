import QtQuick
import Quillory

// Tells the user that a change could not be written (a full disk, a folder
// that cannot be written): the store undid it, and says which document and
// why. Shown while the store holds a problem; OK, Return or Escape
// dismisses it.
Item {
    id: root

    visible: MindMapStore.saveProblem.length > 0

    BauhausDialog {
        id: frame
        anchors.fill: parent
        title: MindMapStore.saveProblem
        accent: Theme.red
        maxWidth: 440

        Text {
            objectName: "reason"
            width: frame.contentWidth
            text: MindMapStore.saveProblemReason
            font: Theme.font(13, Font.Normal)
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        Item {
            width: frame.contentWidth
            height: okButton.height

            BlockButton {
                id: okButton
                objectName: "okButton"
                anchors.right: parent.right
                text: MindMapStore.okText
                fill: Theme.ink
                textColor: Theme.paper
                onClicked: MindMapStore.dismissSaveProblem()
            }
        }
    }

    Shortcut {
        sequences: ["Esc", "Return", "Enter"]
        enabled: KeyLayer.owns
        onActivated: MindMapStore.dismissSaveProblem()
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The invitation at the top of the Notes tab and its Add Note button, which
// is disabled while the document is transcribed or its note written.
Item {
    id: root

    property var notes
    signal addText

    implicitHeight: Math.max(hint.height, button.height)

    Text {
        id: hint
        anchors.verticalCenter: parent.verticalCenter
        // The row holds the hint, a flexible space of at least 8 and the
        // button, 12 apart.
        width: Math.max(Math.min(implicitWidth, root.width - button.width - 32), 0)
        text: root.notes.addNoteHint
        font: Theme.font(13, Font.Normal)
        color: Theme.muted
        wrapMode: Text.Wrap
    }

    MarkedBlockButton {
        id: button
        objectName: "notesAddNoteButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.notes.addNoteLabel
        fill: Theme.blue
        textColor: Theme.paper
        enabled: root.notes.addNoteEnabled
        ToolTip.visible: hovered
        ToolTip.text: root.notes.addNoteHelp
        ToolTip.delay: 500
        onClicked: root.addText()
    }
}

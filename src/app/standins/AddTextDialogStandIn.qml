import QtQuick
import QtQuick.Controls.Basic
import Quillory

// Holds the add-note dialog's place: a text and its two callbacks.
BauhausDialog {
    id: dialog

    property var mapTitle: undefined

    signal add(string text)
    signal cancel

    title: "New Note"

    TextArea {
        id: field
        objectName: "noteField"
        width: dialog.contentWidth
        height: 120
        focus: true
    }
    Row {
        spacing: 8
        BlockButton {
            text: "Cancel"
            onClicked: dialog.cancel()
        }
        BlockButton {
            text: "Add"
            onClicked: dialog.add(field.text)
        }
    }
    Shortcut {
        sequence: "Ctrl+Return"
        onActivated: dialog.add(field.text)
    }
    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: dialog.cancel()
    }
}

import QtQuick
import Quillory

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// The root view's add-note dialog, loaded by its note layer when it first
// shows (`contentView` is that layer's).
AddTextDialog {
    onAdd: text => contentView.model.addNote(text)
    onCancel: contentView.model.cancelNote()
}

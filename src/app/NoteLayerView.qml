import QtQuick
import Quillory

// The root view's add-note dialog, loaded by its note layer when it first
// shows (`contentView` is that layer's).
AddTextDialog {
    onAdd: text => contentView.model.addNote(text)
    onCancel: contentView.model.cancelNote()
}

import QtQuick
import Quillory

// Selectable, wrapping plain text of the notes page, with extra space
// between its lines.
TextEdit {
    id: root

    property real lineSpacing: 0

    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: Theme.ink
    selectionColor: Theme.blue
    selectedTextColor: Theme.paper
    activeFocusOnPress: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextLineSpacing {
        document: root.textDocument
        spacing: root.lineSpacing
    }
}

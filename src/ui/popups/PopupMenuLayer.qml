import QtQuick
import Quillory

// Covers the area it is given and shows a PopupMenu with its top-left corner
// at `point`, kept clear of the right and bottom edges. A click outside the
// menu or Escape dismisses it; the caller removes the layer on dismiss.
Item {
    id: layer

    property point point
    property alias items: menu.items
    readonly property point origin: Popups.menuOrigin(point, width, height, items.length)
    readonly property alias menu: menu

    signal dismiss

    KeyLayer.rank: KeyLayer.Dialog
    KeyLayer.active: visible

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Hover stops here too: nothing under the cover lights up.
        hoverEnabled: true
        onClicked: layer.dismiss()
    }

    PopupMenu {
        id: menu
        x: layer.origin.x
        y: layer.origin.y
        onDismiss: layer.dismiss()
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: layer.dismiss()
    }
}

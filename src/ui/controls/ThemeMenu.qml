import QtQuick
import QtQuick.Controls.Basic
import Quillory

// A menu of the menu bar in the theme's paper and ink.
Menu {
    id: menu

    background: Rectangle {
        implicitWidth: 240
        color: Theme.paper
        border.color: Theme.ink
        border.width: 1
        radius: Theme.radius > 0 ? 6 : 0
    }
}

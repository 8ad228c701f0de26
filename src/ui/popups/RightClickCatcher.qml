import QtQuick
import Quillory

// Reports a secondary click (the right button, or the left one with Control
// held) with its point from the catcher's top-left corner. Every other
// click, with the drag that follows it, and scrolling reach the items behind
// as if the catcher were not there.
MouseArea {
    id: catcher

    signal rightClick(point point)

    acceptedButtons: Qt.LeftButton | Qt.RightButton
    Accessible.ignored: true

    onPressed: mouse => {
        if (!Popups.isSecondaryClick(mouse.button, mouse.modifiers)) {
            mouse.accepted = false
            return
        }
        catcher.rightClick(Qt.point(mouse.x, mouse.y))
    }
}

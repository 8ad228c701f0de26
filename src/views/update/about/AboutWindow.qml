import QtQuick
import QtQuick.Window
import Quillory

// The one About window: as large as its content, centred on the screen
// when it opens, brought forward when asked for again.
Window {
    id: window

    title: view.model.windowTitle
    width: view.implicitWidth
    height: view.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Dialog
    color: Theme.paper

    function open() {
        if (!visible) {
            x = Screen.virtualX + (Screen.width - width) / 2
            y = Screen.virtualY + (Screen.height - height) / 2
        }
        show()
        raise()
        requestActivate()
    }

    AboutView {
        id: view
        anchors.fill: parent
    }
}

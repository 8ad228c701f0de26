import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The menu's "About Quillory": opens the About window, or brings it
// forward when it is open already.
ThemeMenuItem {
    property AboutWindow window

    text: about.windowTitle
    onTriggered: if (window) window.open()

    AboutViewModel {
        id: about
    }
}

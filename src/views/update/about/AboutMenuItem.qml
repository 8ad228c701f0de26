import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The menu's "About Quillory". The window that triggered opens the About
// window, or brings it forward when it is open already.
ThemeMenuItem {
    text: about.windowTitle

    AboutViewModel {
        id: about
    }
}

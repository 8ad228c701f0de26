import QtQuick
import QtQuick.Controls.Basic
import Quillory

// A rule between groups of a themed menu.
MenuSeparator {
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: Theme.line
    }
}

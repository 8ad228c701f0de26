import QtQuick
import Quillory

// A block button whose label is led by a small mark: a square, or a circle
// when `round` is set, in the label's colour.
BlockButton {
    id: control

    property real markSize: 11
    property bool round: false
    property real markSpacing: 10

    contentItem: Row {
        spacing: control.markSpacing

        Rectangle {
            width: control.markSize
            height: control.markSize
            radius: control.round ? width / 2 : 0
            antialiasing: control.round
            anchors.verticalCenter: parent.verticalCenter
            color: control.textColor
        }
        Text {
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            text: Theme.blockButtonLabel(control.text)
            font.family: control.font.family
            font.styleName: control.font.styleName
            font.weight: control.font.weight
            font.pixelSize: control.font.pixelSize
            font.letterSpacing: control.look.letterSpacing
            color: control.textColor
            maximumLineCount: 1
        }
    }
}

import QtQuick
import Quillory

// A block button whose label is led by a small paper mark: a 9-point square
// ("square", the square button label) or a 10-point circle ("circle").
BlockButton {
    id: control

    property string mark: "square"

    contentItem: Row {
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: control.mark === "circle" ? 10 : 9
            height: width
            radius: control.mark === "circle" ? width / 2 : 0
            antialiasing: control.mark === "circle"
            color: Theme.paper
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
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillory

// The application's rectangular text button in the theme's look: `fill` is
// the block, `textColor` the label, `stretch` makes it as wide as offered.
T.AbstractButton {
    id: control

    property color fill: Theme.paper
    property color textColor: Theme.ink
    property bool stretch: false

    readonly property var look: Theme.blockButton(stretch)

    font: look.font
    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    topPadding: look.verticalPadding
    bottomPadding: look.verticalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Layout.fillWidth: stretch

    opacity: down ? look.pressedOpacity : 1
    transform: Translate {
        x: control.down ? control.look.pressedOffset : 0
        y: control.down ? control.look.pressedOffset : 0
    }
    // Clicks count inside the face's outline only.
    containmentMask: ShapeHitArea {
        width: control.width
        height: control.height
        radius: control.look.radius
    }

    // Read by its name, the text; the label is only its drawing.
    contentItem: Text {
        Accessible.ignored: true
        text: Theme.blockButtonLabel(control.text)
        font.family: control.font.family
        font.styleName: control.font.styleName
        font.weight: control.font.weight
        font.pixelSize: control.font.pixelSize
        font.letterSpacing: control.look.letterSpacing
        color: control.textColor
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    FocusMark {
        controlRadius: control.look.radius
    }

    background: ThemeShape {
        radius: control.look.radius
        fillColor: control.fill
        strokeColor: control.look.borderColor
        strokeWidth: control.look.borderWidth
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Quillory

// Puts the theme's panel shadow behind its content: a soft blurred shadow in
// the modern theme, a hard ink block `offset` to the lower right in the
// vintage theme.
Item {
    id: root

    default property alias content: body.data
    property real offset: 4

    readonly property var shadow: Theme.panelShadow(offset)

    Rectangle {
        visible: !root.shadow.soft
        x: root.shadow.dx
        y: root.shadow.dy
        width: root.width
        height: root.height
        color: root.shadow.color
    }

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: root.shadow.soft
        layer.effect: DropShadow {
            transparentBorder: true
            horizontalOffset: root.shadow.dx
            verticalOffset: root.shadow.dy
            radius: root.shadow.blur
            samples: 2 * root.shadow.blur + 1
            color: root.shadow.color
        }
    }
}

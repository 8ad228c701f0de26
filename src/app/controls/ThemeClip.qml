pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Quillory

// Clips its content to the theme's rounded shape in the modern theme; the
// vintage theme does not clip.
Item {
    id: root

    default property alias content: body.data
    property real radius: 10

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: Theme.clips && root.width > 0 && root.height > 0
        layer.effect: OpacityMask {
            maskSource: mask
        }
    }

    ThemeShape {
        id: mask
        anchors.fill: parent
        radius: root.radius
        fillColor: "black"
        visible: false
    }
}

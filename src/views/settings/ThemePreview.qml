pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Quillory

// A 64 × 40 miniature of a theme's card look in that theme's own fixed
// colours, whichever theme is active.
Item {
    id: root

    property int theme: Appearance.Vintage
    readonly property var look: SettingsPanel.preview(theme)

    width: 64
    height: 40

    layer.enabled: look.shadowOpacity > 0
    layer.effect: DropShadow {
        transparentBorder: true
        verticalOffset: 2
        radius: 4
        samples: 9
        color: Qt.rgba(0, 0, 0, root.look.shadowOpacity)
    }

    ThemeShape {
        anchors.fill: parent
        radius: root.look.radius
        fillColor: root.look.card
    }

    Row {
        x: 7
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Repeater {
            model: root.look.shapes
            delegate: Item {
                id: shape
                required property var modelData
                width: 12
                height: 12

                Rectangle {
                    visible: shape.modelData.kind !== "triangle"
                    anchors.fill: parent
                    radius: shape.modelData.kind === "circle" ? 6 : shape.modelData.kind === "rounded" ? 3 : 0
                    color: shape.modelData.color
                    antialiasing: true
                }
                Triangle {
                    visible: shape.modelData.kind === "triangle"
                    anchors.fill: parent
                    color: shape.modelData.color
                }
            }
        }
    }

    ThemeShape {
        anchors.fill: parent
        radius: root.look.radius
        strokeColor: root.look.border
        strokeWidth: root.look.borderWidth
    }
}

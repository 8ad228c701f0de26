import QtQuick
import QtQuick.Templates as T
import Quillory

// The settings panel's small filled pill button; its blue pales while the
// button is disabled.
T.AbstractButton {
    id: control

    readonly property var look: SettingsPanel.look(Theme.appTheme)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22

    contentItem: SettingsLabel {
        Accessible.ignored: true
        id: label
        text: SettingsPanel.label(Theme.appTheme, control.text)
        size: 10
        weight: Font.Bold
        tracking: control.look.smallButtonTracking
        color: Theme.paper
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    FocusMark {}

    background: Item {
        ThemeClip {
            anchors.fill: parent
            radius: control.look.radius
            Rectangle {
                anchors.fill: parent
                color: Theme.blue
                opacity: control.enabled ? 1 : 0.6
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: control.look.radius
            strokeColor: Theme.outline
            strokeWidth: control.look.smallButtonStrokeWidth
        }
    }
}

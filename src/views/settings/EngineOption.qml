import QtQuick
import QtQuick.Templates as T
import Quillory

// One half of the engine row; the chosen engine is filled blue.
T.AbstractButton {
    id: control

    property bool chosen: false
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    implicitHeight: Math.max(40, label.implicitHeight)
    // Checked as the chosen engine, not toggled by the press.
    checkable: true
    checked: chosen
    onToggled: checked = Qt.binding(() => chosen)

    contentItem: SettingsLabel {
        Accessible.ignored: true
        id: label
        text: SettingsPanel.label(Theme.appTheme, control.text)
        size: 12
        weight: Font.Bold
        tracking: control.look.engineLabelTracking
        color: control.chosen ? Theme.paper : Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    FocusMark {}

    background: Rectangle {
        color: control.chosen ? Theme.blue : Theme.paper
    }
}

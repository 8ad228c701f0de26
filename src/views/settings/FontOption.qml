import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillory

// One cell of the font grid: "Aa" and the style's name, both drawn in the
// cell's own style, whatever style is active.
T.AbstractButton {
    id: control

    property int fontStyle: Appearance.Torino
    property bool selected: false
    readonly property color textColor: selected ? Theme.paper : Theme.ink

    implicitHeight: 50
    // Named as the cell shows it; the style's description follows.
    Accessible.name: SettingsPanel.fontCellName(fontStyle)
    Accessible.description: Theme.fontStyleName(fontStyle)
    // Checked as the chosen style, not toggled by the press.
    checkable: true
    checked: selected
    onToggled: checked = Qt.binding(() => selected)

    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: Theme.fontStyleName(fontStyle)

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 2

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Aa"
                font: Theme.themeFont(control.fontStyle, 18, Font.Bold)
                color: control.textColor
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: SettingsPanel.fontCellName(control.fontStyle)
                font: Theme.themeFont(control.fontStyle, 11, Font.Medium)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                maximumLineCount: 1
                color: control.textColor
            }
        }
    }

    FocusMark {}

    background: ThemeCard {
        fill: control.selected ? Theme.blue : Theme.paper
        border: control.selected ? Theme.blue : undefined
        lineWidth: 2
    }
}

import QtQuick
import QtQuick.Templates as T
import Quillory

// One half of the width toggle: an icon and a label, ink on paper, or paper
// on ink while selected.
T.AbstractButton {
    id: control

    property bool selected: false
    property Component symbol
    property var look

    readonly property color tint: selected ? Theme.paper : Theme.ink
    readonly property font base: Theme.font(11, Font.Bold)

    implicitWidth: row.implicitWidth + 20
    // Checked as chosen by the setting, not toggled by the press.
    checkable: true
    checked: selected
    onToggled: checked = Qt.binding(() => selected)
    implicitHeight: 26

    background: Rectangle {
        color: control.selected ? Theme.ink : "transparent"
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: control.symbol
                onLoaded: item.color = Qt.binding(() => control.tint)
            }
            Text {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: Popups.label(Theme.appTheme, control.text)
                font.family: control.base.family
                font.styleName: control.base.styleName
                font.weight: control.base.weight
                font.pixelSize: control.base.pixelSize
                font.letterSpacing: control.look ? control.look.toggleTracking : 0
                color: control.tint
            }
        }
    }
}

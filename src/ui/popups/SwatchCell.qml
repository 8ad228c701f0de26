import QtQuick
import Quillory

// One cover colour of the rename dialog's grid: a 28-point square, checked
// and outlined heavily in ink when selected.
Item {
    id: cell

    property int index
    property bool selected: false
    readonly property var swatch: Theme.swatch(index)
    readonly property var look: Popups.look(Theme.appTheme)

    signal clicked

    objectName: "swatchCell"
    Accessible.role: Accessible.RadioButton
    Accessible.name: Popups.swatchName(index)
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: cell.clicked()
    width: 28
    height: 28

    ThemeShape {
        anchors.fill: parent
        radius: cell.look.swatchRadius
        fillColor: cell.swatch.fill
    }
    CheckmarkSymbol {
        visible: cell.selected
        anchors.centerIn: parent
        color: cell.swatch.text
    }
    ThemeShape {
        anchors.fill: parent
        radius: cell.look.swatchRadius
        strokeColor: cell.selected ? Theme.ink : Theme.line
        strokeWidth: cell.selected ? 2.5 : 1
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.clicked()
    }
}

import QtQuick
import QtQuick.Controls
import Quillory

// A 32 × 32 square button of the floating widget with one symbol.
Item {
    id: root

    property string symbol
    property color glyph: Theme.paper
    property color fill: Theme.ink
    property string tooltip

    signal clicked

    width: 32
    height: 32
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Rectangle {
        anchors.fill: parent
        color: root.fill
        border.color: Theme.ink
        border.width: 1.5
    }
    RecordingSymbol {
        anchors.centerIn: parent
        name: root.symbol
        size: 12
        color: root.glyph
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()

        // A tip of its own, bound to the button's words, so a shown tip
        // changes with them (Pause reads "Resume recording" after the
        // click that paused).
        ToolTip {
            objectName: "tooltip"
            visible: area.containsMouse && root.tooltip !== ""
            delay: 500
            text: root.tooltip
        }
    }
}

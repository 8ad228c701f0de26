import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The floating widget: level, time and status, pause or resume, Stop & Save,
// and the way back to the application. Drag it anywhere; double-click it to
// open the application.
Rectangle {
    id: root

    required property FloatingRecorder controller

    width: 268
    height: 64
    color: Theme.paper

    // Drags and double clicks anywhere on the panel; the buttons above take
    // their own clicks.
    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        hoverEnabled: true
        property point pressedAt
        property bool dragging: false
        onPressed: mouse => {
            pressedAt = mapToGlobal(mouse.x, mouse.y)
            dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const at = mapToGlobal(mouse.x, mouse.y)
            if (!dragging && !root.controller.isDragStart(pressedAt, at))
                return
            dragging = true
            root.controller.handleDrag(false, at)
        }
        onReleased: mouse => {
            if (dragging)
                root.controller.handleDrag(true, mapToGlobal(mouse.x, mouse.y))
            dragging = false
        }
        onDoubleClicked: root.controller.openApp()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 10
        spacing: 10

        Item {
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            Rectangle {
                objectName: "indicator"
                anchors.centerIn: parent
                width: 16
                height: 16
                radius: 8
                color: root.controller.active ? Theme.red : Theme.blue
            }
            Rectangle {
                objectName: "levelRing"
                visible: root.controller.active
                anchors.centerIn: parent
                width: root.controller.ringDiameter
                height: width
                radius: width / 2
                color: "transparent"
                border.color: Theme.red
                border.width: 4
                opacity: 0.35
            }
        }

        // Takes the room the buttons leave; a long status label ("REC · MIC
        // (SPEAKERS)") is cut short rather than pushing them out.
        Column {
            id: texts
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 1
            Text {
                objectName: "widgetTime"
                width: texts.width
                elide: Text.ElideRight
                text: root.controller.elapsedText
                font: Theme.font(22, Font.Bold)
                color: Theme.ink
            }
            RecordingLabel {
                objectName: "widgetStatus"
                text: root.controller.statusLabel
                size: 9
                weight: Font.Bold
                tracking: root.controller.statusTracking
                color: root.controller.active ? Theme.red : Theme.blue
                width: texts.width
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            HoverHandler {
                id: textsHover
            }
            ToolTip.visible: textsHover.hovered
            ToolTip.delay: 500
            ToolTip.text: root.controller.textsTooltip
        }

        WidgetIconButton {
            objectName: "widgetPause"
            Layout.alignment: Qt.AlignVCenter
            symbol: root.controller.paused ? "play" : "pause"
            glyph: Theme.paper
            fill: Theme.blue
            tooltip: root.controller.pauseTooltip
            enabled: root.controller.canControl
            onClicked: root.controller.togglePause()
        }
        WidgetIconButton {
            objectName: "widgetStop"
            Layout.alignment: Qt.AlignVCenter
            symbol: "stop"
            glyph: Theme.paper
            fill: Theme.ink
            tooltip: root.controller.stopTooltip
            enabled: root.controller.canControl
            onClicked: root.controller.stopAndSave()
        }
        WidgetIconButton {
            objectName: "widgetOpen"
            Layout.alignment: Qt.AlignVCenter
            symbol: "expand"
            glyph: Theme.ink
            fill: Theme.paper
            tooltip: root.controller.openTooltip
            onClicked: root.controller.openApp()
        }
    }

    // The border, inside the edge.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.ink
        border.width: 2
    }
}

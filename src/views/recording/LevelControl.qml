import QtQuick
import QtQuick.Controls
import Quillory

// The large round control: the level while recording (a red disc that grows
// with the input, under the pause bars), a blue disc with a play glyph while
// paused. A click anywhere on the circle pauses or resumes.
Item {
    id: root

    required property RecordingViewModel model

    width: 250
    height: 250
    objectName: "levelControl"
    // Read by its tooltip, which says what a click does.
    Accessible.role: Accessible.Button
    Accessible.name: root.model.levelTooltip
    Accessible.onPressAction: if (root.enabled) root.model.togglePause()
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            root.model.togglePause();
        }
    }
    FocusMark {
        controlRadius: width / 2
    }

    // Ring.
    Rectangle {
        anchors.centerIn: parent
        width: 240
        height: 240
        radius: width / 2
        color: "transparent"
        border.color: Theme.ink
        border.width: Theme.modern ? 1 : 3
    }

    // Paused: blue disc with the play glyph.
    Item {
        anchors.fill: parent
        visible: root.model.paused

        Rectangle {
            anchors.centerIn: parent
            width: 150
            height: 150
            radius: width / 2
            color: Theme.blue
        }
        Triangle {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 4
            width: 46
            height: 46
            rotation: 90
            color: Theme.paper
        }
    }

    // Recording: the level circle with the pause glyph.
    Item {
        anchors.fill: parent
        visible: !root.model.paused

        Rectangle {
            objectName: "levelCircle"
            anchors.centerIn: parent
            width: root.model.levelDiameter
            height: width
            radius: width / 2
            color: Theme.red
            Behavior on width {
                NumberAnimation {
                    duration: 80
                    easing.type: Easing.OutQuad
                }
            }
        }
        Row {
            anchors.centerIn: parent
            spacing: 12
            Repeater {
                model: 2
                Rectangle {
                    width: 14
                    height: 46
                    color: Theme.paper
                }
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        containmentMask: CircleHitArea {
            width: area.width
            height: area.height
            diameter: 240
        }
        onClicked: root.model.togglePause()
        ToolTip.visible: containsMouse
        ToolTip.delay: 500
        ToolTip.text: root.model.levelTooltip
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quillory

// Meeting Mode: the switch, the headphones-or-speakers choice, the notice of
// a changed output, the caption and the call-audio problem.
Column {
    id: root

    required property MeetingModeControls controls

    spacing: 6

    // The switch.
    Item {
        objectName: "meetingModeSwitch"
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.controls.switchLabel
        Accessible.description: root.controls.texts.meetingModeTooltip
        Accessible.checkable: true
        Accessible.checked: root.controls.on
        Accessible.onToggleAction: if (root.controls.enabled) root.controls.toggle()
        Accessible.onPressAction: if (root.controls.enabled) root.controls.toggle()
        activeFocusOnTab: root.controls.enabled
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                root.controls.toggle();
            }
        }
        FocusMark {}
        width: switchRow.implicitWidth + 20
        height: switchRow.implicitHeight + 12
        opacity: root.controls.enabled ? 1 : 0.5

        ThemeCard {
            anchors.fill: parent
            fill: root.controls.on ? Theme.yellow : Theme.paper
            lineWidth: 1.5
        }
        Row {
            id: switchRow
            anchors.centerIn: parent
            spacing: 8

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                color: root.controls.on ? Theme.ink : Theme.paper
                border.color: Theme.ink
                border.width: 1.5
                CheckmarkSymbol {
                    anchors.centerIn: parent
                    visible: root.controls.on
                    width: 9
                    height: 9
                    color: Theme.paper
                    lineWidth: 2.2
                }
            }
            RecordingLabel {
                // The switch carries it as its name.
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                text: root.controls.switchLabel
                size: 12
                weight: Font.Bold
                tracking: root.controls.labelTracking
                color: Theme.ink
            }
        }
        MouseArea {
            id: switchArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: root.controls.enabled
            onClicked: root.controls.toggle()
            ToolTip.visible: containsMouse
            ToolTip.delay: 500
            ToolTip.text: root.controls.texts.meetingModeTooltip
        }
    }

    // Headphones or speakers.
    Item {
        objectName: "outputChoice"
        visible: root.controls.on
        anchors.horizontalCenter: parent.horizontalCenter
        width: optionRow.implicitWidth
        height: optionRow.implicitHeight
        opacity: root.controls.enabled ? 1 : 0.5

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: 1.5
        }
        ThemeClip {
            anchors.fill: parent
            radius: 10
            Row {
                id: optionRow
                spacing: 0
                Repeater {
                    model: root.controls.options
                    delegate: Rectangle {
                        id: option
                        required property var modelData
                        readonly property color ink: modelData.selected ? Theme.paper : Theme.ink
                        objectName: "option_" + modelData.key
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.title
                        Accessible.description: modelData.tooltip
                        Accessible.checkable: true
                        Accessible.checked: modelData.selected
                        Accessible.onPressAction: if (root.controls.enabled) root.controls.choose(modelData.key)
                        activeFocusOnTab: root.controls.enabled
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                event.accepted = true;
                                root.controls.choose(option.modelData.key);
                            }
                        }
                        FocusMark {
                            inside: true
                            fill: option.color
                        }
                        width: optionLabel.implicitWidth + 20
                        height: optionLabel.implicitHeight + 10
                        color: modelData.selected ? Theme.ink : "transparent"

                        Row {
                            id: optionLabel
                            anchors.centerIn: parent
                            spacing: 6
                            RecordingSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: option.modelData.key === "headphones" ? "headphones" : "speaker"
                                size: 11
                                color: option.ink
                            }
                            RecordingLabel {
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.modelData.title
                                size: 11
                                weight: Font.Bold
                                tracking: root.controls.labelTracking
                                color: option.ink
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: option.modelData.detected
                                text: root.controls.texts.detected
                                font: Theme.font(10, Font.Normal)
                                color: option.ink
                                opacity: 0.75
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            enabled: root.controls.enabled
                            onClicked: root.controls.choose(option.modelData.key)
                            ToolTip.visible: containsMouse
                            ToolTip.delay: 500
                            ToolTip.text: option.modelData.tooltip
                        }
                    }
                }
            }
        }
    }

    // The notice of a changed output.
    Item {
        objectName: "outputNotice"
        visible: root.controls.notice !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        width: noticeText.implicitWidth + 16
        height: noticeText.implicitHeight + 8
        ThemeCard {
            anchors.fill: parent
            fill: Theme.yellow
            lineWidth: 1.5
        }
        Text {
            id: noticeText
            anchors.centerIn: parent
            text: root.controls.notice
            font: Theme.font(11, Font.Bold)
            color: Theme.ink
        }
    }

    Text {
        objectName: "meetingModeCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 420)
        text: root.controls.caption
        font: Theme.font(11, Font.Normal)
        color: Theme.ink
        opacity: 0.7
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Text {
        objectName: "callAudioProblem"
        visible: root.controls.problem !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 420)
        text: root.controls.problem
        font: Theme.font(11, Font.Normal)
        color: Theme.red
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}

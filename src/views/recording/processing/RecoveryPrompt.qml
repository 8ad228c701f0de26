pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillory

// The prompt for recordings that Quillory closed on before they were saved:
// each can go to the Trash, be built into a mind map, or be resumed; or the
// user decides later. Resume only reports the session (resume); the root
// view opens the recording screen for it.
Item {
    id: prompt

    readonly property RecoveryPromptModel model: RecoveryPromptModel {}

    signal resume(string sessionId)

    Component.onCompleted: model.loadDurations()

    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: Theme.scrim

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            // Hover stops here too: nothing under the cover lights up.
            hoverEnabled: true
        }
    }

    Shortcut {
        // The linter of Qt 6.4 takes the StandardKey enumeration for an unknown name.
        sequence: StandardKey.Cancel // qmllint disable unqualified
        enabled: KeyLayer.owns
        onActivated: prompt.model.decideLater()
    }

    PanelShadow {
        id: panel
        anchors.centerIn: parent
        width: Popups.dialogPanelWidth(620, prompt.width)
        height: Popups.dialogPanelHeight(column.implicitHeight, prompt.height)
        offset: 6

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: Theme.modern ? 1 : 3

            // Many sessions scroll inside the panel rather than run past
            // the window's edges.
            Flickable {
                objectName: "recoveryScroller"
                anchors.fill: parent
                contentWidth: width
                contentHeight: column.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: interactive

                ColumnLayout {
                    id: column
                    width: panel.width
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        Layout.topMargin: 14
                        Layout.bottomMargin: 14
                        spacing: 10

                        BauhausMark {
                            size: 14
                        }
                        PanelText {
                            objectName: "title"
                            Layout.fillWidth: true
                            text: prompt.model.title
                            size: 13
                            weight: Font.Bold
                            tracking: Theme.modern ? 0 : 1.5
                            elide: Text.ElideRight
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Theme.modern ? 1 : 3
                        color: Theme.line
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.margins: 18
                        spacing: 12

                        PanelText {
                            Layout.fillWidth: true
                            text: prompt.model.explanation
                            size: 13
                            wrapMode: Text.Wrap
                        }

                        // By count, so that a row stays the same item while its
                        // length or its saving state changes.
                        Repeater {
                            model: prompt.model.rows.length

                            Item {
                                id: sessionRow
                                required property int index
                                readonly property var modelData: prompt.model.rows[index] || {}
                                readonly property string sessionId: modelData.id || ""
                                readonly property string durationText: modelData.durationText || ""
                                readonly property bool saving: modelData.saving || false
                                objectName: "session"
                                Layout.fillWidth: true
                                implicitHeight: Math.max(details.implicitHeight, buttons.implicitHeight) + 24

                                ThemeShape {
                                    anchors.fill: parent
                                    radius: Theme.modern ? 10 : 0
                                    strokeColor: Theme.line
                                    strokeWidth: Theme.modern ? 1 : 2
                                }

                                RowLayout {
                                    anchors.fill: parent
                                    anchors.margins: 12
                                    spacing: 12

                                    Rectangle {
                                        implicitWidth: 12
                                        implicitHeight: 12
                                        radius: 6
                                        color: Theme.red
                                    }
                                    ColumnLayout {
                                        id: details
                                        Layout.fillWidth: true
                                        spacing: 3
                                        PanelText {
                                            Layout.fillWidth: true
                                            text: sessionRow.modelData.title || ""
                                            Accessible.name: sessionRow.modelData.spokenTitle || ""
                                            size: 14
                                            weight: Font.Bold
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                        Row {
                                            spacing: 6
                                            PanelText {
                                                text: sessionRow.modelData.startText || ""
                                                size: 12
                                                color: Theme.muted
                                            }
                                            PanelText {
                                                visible: sessionRow.durationText !== ""
                                                text: prompt.model.separator
                                                size: 12
                                                color: Theme.muted
                                            }
                                            PanelText {
                                                objectName: "duration"
                                                visible: sessionRow.durationText !== ""
                                                text: sessionRow.durationText
                                                size: 12
                                                color: Theme.muted
                                            }
                                        }
                                    }
                                    Spinner {
                                        visible: sessionRow.saving
                                        size: 18
                                    }
                                    Row {
                                        id: buttons
                                        visible: !sessionRow.saving
                                        spacing: 8
                                        BlockButton {
                                            objectName: "trashButton"
                                            text: prompt.model.trashText
                                            fill: Theme.paper
                                            textColor: Theme.red
                                            ToolTip.visible: hovered
                                            ToolTip.text: prompt.model.trashHelp
                                            ToolTip.delay: 500
                                            onClicked: prompt.model.trash(sessionRow.sessionId)
                                        }
                                        BlockButton {
                                            objectName: "buildButton"
                                            text: prompt.model.buildText
                                            fill: Theme.paper
                                            textColor: Theme.ink
                                            ToolTip.visible: hovered
                                            ToolTip.text: prompt.model.buildHelp
                                            ToolTip.delay: 500
                                            onClicked: prompt.model.buildMap(sessionRow.sessionId)
                                        }
                                        BlockButton {
                                            objectName: "resumeButton"
                                            text: prompt.model.resumeText
                                            fill: Theme.red
                                            textColor: Theme.paper
                                            ToolTip.visible: hovered
                                            ToolTip.text: prompt.model.resumeHelp
                                            ToolTip.delay: 500
                                            onClicked: prompt.resume(sessionRow.sessionId)
                                        }
                                    }
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            Item {
                                Layout.fillWidth: true
                            }
                            BlockButton {
                                objectName: "decideLaterButton"
                                text: prompt.model.decideLaterText
                                fill: Theme.paper
                                textColor: Theme.ink
                                ToolTip.visible: hovered
                                ToolTip.text: prompt.model.decideLaterHelp
                                ToolTip.delay: 500
                                onClicked: prompt.model.decideLater()
                            }
                        }
                    }
                }
            }
        }
    }
}

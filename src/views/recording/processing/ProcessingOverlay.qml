pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillory

// The panel over the whole window while the store imports or processes:
// the run's documents with their statuses and the overall progress, and a
// stop with a confirmation inside the panel. The dim layer takes every
// click, so the application is locked until the work ends.
Item {
    id: overlay

    readonly property ProcessingOverlayModel model: ProcessingOverlayModel {}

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

    PanelShadow {
        id: panel
        anchors.centerIn: parent
        width: Popups.dialogPanelWidth(520, overlay.width)
        height: column.implicitHeight
        offset: 6

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: Theme.modern ? 1 : 3
            // Only the divider reaches the sides, away from the corners; and
            // the spinner in it moves every frame.
            clipsContent: false

            ColumnLayout {
                id: column
                width: panel.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 10

                    BauhausMark {
                        size: 14
                    }
                    PanelText {
                        text: overlay.model.title
                        size: 13
                        weight: Font.Bold
                        tracking: Theme.modern ? 0 : 1.5
                    }
                    Spinner {
                        size: 18
                        Accessible.name: overlay.model.title
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    AbstractButton {
                        id: stopButton
                        objectName: "stopButton"
                        implicitWidth: 30
                        implicitHeight: 30
                        enabled: !overlay.model.confirmingCancel
                        Accessible.name: overlay.model.stopHelp
                        ToolTip.visible: hovered
                        ToolTip.text: overlay.model.stopHelp
                        ToolTip.delay: 500
                        onClicked: overlay.model.askToStop()
                        background: ThemeCard {
                            fill: Theme.paper
                            lineWidth: 2
                        }
                        contentItem: PanelText {
                            Accessible.ignored: true
                            text: overlay.model.stopSymbol
                            size: 15
                            weight: Font.Bold
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            opacity: stopButton.enabled ? 1 : 0.4
                        }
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
                    spacing: 14

                    RowLayout {
                        Layout.fillWidth: true
                        PanelText {
                            objectName: "counter"
                            text: overlay.model.counterText
                            size: 13
                            weight: Font.Medium
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        PanelText {
                            objectName: "percent"
                            text: overlay.model.percentText
                            size: 13
                            weight: Font.Bold
                        }
                    }

                    BlockProgressBar {
                        Layout.fillWidth: true
                        name: overlay.model.title
                        Accessible.description: overlay.model.counterText
                        value: overlay.model.determinate ? overlay.model.progress : undefined
                    }

                    BatchRow {
                        objectName: "importingRow"
                        visible: overlay.model.importing
                        Layout.fillWidth: true
                        title: overlay.model.importingTitle
                        label: overlay.model.importingLabel
                        statusColor: Theme.blue
                        labelColor: Theme.blue
                    }

                    ListView {
                        id: list
                        objectName: "itemList"
                        Layout.fillWidth: true
                        implicitHeight: Math.min(contentHeight, 280)
                        visible: count > 0
                        // Clipped only once it scrolls, so the rows' outer
                        // borders show.
                        clip: count >= 7
                        spacing: 6
                        boundsBehavior: Flickable.StopAtBounds
                        // By count, so that a row stays the same item while
                        // its status changes.
                        model: overlay.model.rows.length
                        delegate: BatchRow {
                            required property int index
                            readonly property var modelData: overlay.model.rows[index] || {}
                            width: ListView.view.width
                            title: modelData.title || ""
                            label: modelData.label || ""
                            statusColor: Theme[modelData.color || "muted"]
                            labelColor: Theme[modelData.labelColor || "muted"]
                            current: modelData.current || false
                        }

                        NumberAnimation {
                            id: scroll
                            target: list
                            property: "contentY"
                            duration: 250
                            easing.type: Easing.InOutQuad
                        }

                        // Each new current document is brought to the middle.
                        function centreCurrent() {
                            const row = overlay.model.currentRow
                            if (row < 0)
                                return
                            const from = contentY
                            positionViewAtIndex(row, ListView.Center)
                            const to = contentY
                            contentY = from
                            scroll.from = from
                            scroll.to = to
                            scroll.restart()
                        }
                        Connections {
                            target: overlay.model
                            function onCurrentRowChanged() {
                                Qt.callLater(list.centreCurrent)
                            }
                        }
                    }

                    PanelText {
                        objectName: "explanation"
                        visible: !overlay.model.confirmingCancel
                        Layout.fillWidth: true
                        text: overlay.model.explanation
                        size: 11
                        color: Theme.muted
                        wrapMode: Text.Wrap
                    }

                    Item {
                        objectName: "confirmation"
                        visible: overlay.model.confirmingCancel
                        Layout.fillWidth: true
                        implicitHeight: confirmColumn.implicitHeight + 28

                        ThemeCard {
                            anchors.fill: parent
                            fill: Qt.rgba(Theme.yellow.r, Theme.yellow.g, Theme.yellow.b, 0.35)
                            lineWidth: 2
                        }
                        ColumnLayout {
                            id: confirmColumn
                            x: 14
                            y: 14
                            width: parent.width - 28
                            spacing: 10

                            PanelText {
                                text: overlay.model.confirmTitle
                                size: 14
                                weight: Font.Bold
                            }
                            PanelText {
                                Layout.fillWidth: true
                                text: overlay.model.confirmText
                                size: 12
                                wrapMode: Text.Wrap
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Item {
                                    Layout.fillWidth: true
                                }
                                BlockButton {
                                    objectName: "keepGoingButton"
                                    text: overlay.model.keepGoingText
                                    fill: Theme.paper
                                    textColor: Theme.ink
                                    onClicked: overlay.model.keepGoing()
                                }
                                BlockButton {
                                    objectName: "confirmStopButton"
                                    text: overlay.model.stopText
                                    fill: Theme.red
                                    textColor: Theme.paper
                                    onClicked: overlay.model.stop()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

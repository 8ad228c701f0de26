import QtQuick
import Quillory

// The recording screen, over the whole window. Give it a `target` (a new
// recording by default) and handle `finish`: called once, with the id of the
// document that received the recording after Stop & Save, or with the empty
// text after a discard.
Item {
    id: root

    property recordingTarget target
    readonly property RecordingViewModel model: viewModel
    // Whether other screens still show under this one, as while it fades
    // in. Its slightly translucent paper is drawn only then: over nothing
    // but the window's own paper it would blend that paper with itself, a
    // pass over the whole window every frame (about 3 ms without a graphics
    // card) for at most one level of difference, which the software
    // rasterizer showed as faint squares.
    property bool overScreens: true

    signal finish(string mapId)

    RecordingViewModel {
        id: viewModel
        target: root.target
        onFinished: mapId => root.finish(mapId)
    }

    Component.onCompleted: viewModel.start()
    Component.onDestruction: viewModel.handleDisappear()

    Rectangle {
        anchors.fill: parent
        visible: root.overScreens
        color: Theme.paper
        opacity: 0.97
    }
    // The screen takes every click that its controls do not.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Hover stops here too: nothing under the cover lights up.
        hoverEnabled: true
    }

    // Centred; it scrolls instead of being cut off in a window too low for
    // it.
    Flickable {
        id: scroller
        objectName: "recordingScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.height)
        interactive: column.height > height
        boundsBehavior: Flickable.StopAtBounds
        // The question stays in view when the window or what stands above
        // it changes height while it is asked, and the content never stays
        // scrolled past its end.
        onHeightChanged: Qt.callLater(root.placeContent)
        onContentHeightChanged: Qt.callLater(root.placeContent)

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 26

            RecordingLabel {
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: viewModel.titleLabel
                size: 14
                weight: Font.Bold
                tracking: viewModel.titleTracking
                color: Theme.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            LevelControl {
                anchors.horizontalCenter: parent.horizontalCenter
                model: viewModel
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 14
                    RecordingDot {
                        objectName: "recordingDot"
                        anchors.verticalCenter: parent.verticalCenter
                        active: viewModel.dotActive
                    }
                    Text {
                        objectName: "timer"
                        // Read again by a screen reader as it counts.
                        Accessible.role: Accessible.Clock
                        Accessible.name: text
                        anchors.verticalCenter: parent.verticalCenter
                        text: viewModel.elapsedText
                        font: Theme.font(44, Font.Bold)
                        color: Theme.ink
                    }
                }
                RecordingLabel {
                    objectName: "status"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: viewModel.statusLabel
                    size: 13
                    weight: Font.Bold
                    tracking: viewModel.statusTracking
                    color: viewModel.statusPaused ? Theme.blue : Theme.red
                }
            }

            MeetingModeSection {
                anchors.horizontalCenter: parent.horizontalCenter
                controls: viewModel.meetingMode
            }

            SpokenLanguageSection {
                anchors.horizontalCenter: parent.horizontalCenter
                choice: viewModel.language
            }

            Item {
                objectName: "pauseReason"
                visible: viewModel.pauseReason !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: reasonText.width + 28
                height: reasonText.implicitHeight + 20
                ThemeCard {
                    anchors.fill: parent
                    fill: Theme.yellow
                    lineWidth: 2
                }
                Text {
                    id: reasonText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 460 - 28)
                    text: viewModel.pauseReason
                    font: Theme.font(13, Font.Medium)
                    color: Theme.ink
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Text {
                objectName: "errorMessage"
                visible: viewModel.errorMessage !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 460)
                text: viewModel.errorMessage
                font: Theme.font(13, Font.Normal)
                color: Theme.red
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            RecordingButtonRow {
                visible: !viewModel.confirmingDiscard
                anchors.horizontalCenter: parent.horizontalCenter
                model: viewModel
            }

            RecordingDiscardCard {
                visible: viewModel.confirmingDiscard
                anchors.horizontalCenter: parent.horizontalCenter
                model: viewModel
            }
        }
    }

    // The question that takes the buttons' place is the lowest part of the
    // screen: in a window too low for it, the screen scrolls to show it.
    readonly property bool confirming: viewModel.confirmingDiscard
    onConfirmingChanged: Qt.callLater(placeContent)
    function placeContent() {
        const end = Math.max(0, scroller.contentHeight - scroller.height);
        scroller.contentY = confirming ? end : Math.min(scroller.contentY, end);
    }

    // A control the keyboard moved to takes Space and Return itself.
    readonly property bool controlFocused: Window.activeFocusItem !== null && Window.activeFocusItem.activeFocusOnTab

    // Esc is Cancel, or Keep Recording while the confirmation is shown.
    Shortcut {
        sequence: "Escape"
        enabled: KeyLayer.owns
        onActivated: viewModel.confirmingDiscard ? viewModel.keepRecording() : viewModel.cancelRecording()
    }
    Shortcut {
        sequence: "Space"
        enabled: KeyLayer.owns && viewModel.canPauseOrResume && !viewModel.confirmingDiscard && !root.controlFocused
        onActivated: viewModel.pauseOrResume()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: KeyLayer.owns && viewModel.canStop && !viewModel.confirmingDiscard && !root.controlFocused
        onActivated: viewModel.finishRecording()
    }
}

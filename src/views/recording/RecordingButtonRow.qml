import QtQuick
import Quillory

// Cancel, Pause or Resume, Stop & Save.
Row {
    id: root

    required property RecordingViewModel model

    spacing: 14

    BlockButton {
        objectName: "cancelButton"
        text: root.model.texts.cancel
        fill: Theme.paper
        textColor: Theme.ink
        enabled: root.model.canCancel
        // Reached with Tab; a click leaves the keys with the screen.
        focusPolicy: Qt.TabFocus
        onClicked: root.model.cancelRecording()
    }
    BlockButton {
        objectName: "pauseButton"
        text: root.model.pauseButtonText
        fill: Theme.blue
        textColor: Theme.paper
        enabled: root.model.canPauseOrResume
        opacity: enabled ? 1 : 0.4
        focusPolicy: Qt.TabFocus
        onClicked: root.model.pauseOrResume()
    }
    BlockButton {
        objectName: "stopButton"
        text: root.model.texts.stopAndSave
        fill: Theme.ink
        textColor: Theme.paper
        enabled: root.model.canStop
        opacity: enabled ? 1 : 0.4
        focusPolicy: Qt.TabFocus
        onClicked: root.model.finishRecording()
    }
}

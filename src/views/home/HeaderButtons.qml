import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The header's four buttons with the labels given; their shortcuts are
// bound while this row exists.
Row {
    id: root

    required property HomeViewModel viewModel
    property string importTitle
    property string noteTitle
    property string recordTitle

    signal newNote
    signal newRecording

    spacing: 12

    BlockButton {
        objectName: "settingsButton"
        anchors.verticalCenter: parent.verticalCenter
        text: HomeTexts.settings
        fill: Theme.paper
        textColor: Theme.ink
        onClicked: root.viewModel.openSettings()
    }
    BlockButton {
        objectName: "importButton"
        anchors.verticalCenter: parent.verticalCenter
        text: root.importTitle
        fill: Theme.paper
        textColor: Theme.ink
        onClicked: root.viewModel.openImporter()
    }
    MarkedButton {
        id: noteButton
        objectName: "noteButton"
        anchors.verticalCenter: parent.verticalCenter
        text: root.noteTitle
        fill: Theme.blue
        textColor: Theme.paper
        onClicked: root.newNote()
        ToolTip.visible: hovered
        ToolTip.text: HomeTexts.noteHelp
        ToolTip.delay: 500
    }
    MarkedButton {
        objectName: "recordButton"
        anchors.verticalCenter: parent.verticalCenter
        text: root.recordTitle
        fill: Theme.red
        textColor: Theme.paper
        markSize: 12
        round: true
        onClicked: root.newRecording()
    }

    Shortcut {
        sequence: "Ctrl+I"
        enabled: KeyLayer.owns
        onActivated: root.viewModel.openImporter()
    }
    Shortcut {
        sequence: "Ctrl+T"
        enabled: KeyLayer.owns
        onActivated: root.newNote()
    }
    Shortcut {
        sequence: "Ctrl+R"
        enabled: KeyLayer.owns
        onActivated: root.newRecording()
    }
}

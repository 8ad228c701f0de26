import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The header's tab picker with Add Note and Add New Recording; the buttons
// are disabled while the document is processed.
Row {
    id: root

    property var screen
    property var look
    property string noteLabel
    property string recordLabel

    spacing: 18

    TabPicker {
        objectName: "tabPicker"
        anchors.verticalCenter: parent.verticalCenter
        labels: root.screen.tabLabels
        current: root.screen.tab
        look: root.look
        onPicked: index => root.screen.selectTab(index)
    }

    MarkedBlockButton {
        objectName: "addNoteButton"
        anchors.verticalCenter: parent.verticalCenter
        mark: "square"
        text: root.noteLabel
        fill: Theme.blue
        textColor: Theme.paper
        enabled: !root.screen.processing
        ToolTip.visible: hovered
        ToolTip.text: root.screen.addNoteHelp
        ToolTip.delay: 500
        onClicked: root.screen.requestAddNote()
    }

    MarkedBlockButton {
        objectName: "addRecordingButton"
        anchors.verticalCenter: parent.verticalCenter
        mark: "circle"
        text: root.recordLabel
        fill: Theme.red
        textColor: Theme.paper
        enabled: !root.screen.processing
        onClicked: root.screen.requestAddRecording()
    }
}

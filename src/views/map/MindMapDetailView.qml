import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The screen a document opens on: a header (back, the title, the Map/Notes
// picker, Add Note and Add New Recording), a divider, the processing status
// and the chosen tab's content, with the add-note dialog or the discard
// confirmation over it. Draws nothing once the document has left the live
// list; the root view then shows the home screen.
Item {
    id: root

    property alias mapId: screenModel.mapId
    readonly property alias viewModel: screenModel
    // The root view's settings panel is wanted: the map leaves the wheel
    // alone.
    property bool settingsShown: false
    signal back
    signal addIdea
    signal openSettings

    readonly property var look: screenModel.look(Theme.appTheme)

    MindMapDetailViewModel {
        id: screenModel
        onBackRequested: root.back()
        onAddIdeaRequested: root.addIdea()
        onSettingsRequested: root.openSettings()
    }

    Item {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        visible: screenModel.live
        enabled: screenModel.screenEnabled

        Item {
            id: header
            width: parent.width
            height: headerRow.height + 46

            Item {
                id: headerRow
                x: 28
                y: 30
                width: parent.width - 56
                height: Math.max(backButton.height, title.implicitHeight, actions.height)

                BlockButton {
                    id: backButton
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screenModel.backLabel
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: screenModel.goBack()
                }

                EditableTitle {
                    id: title
                    objectName: "editableTitle"
                    x: backButton.width + 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: screenModel.titleWidth(headerRow.width, backButton.width,
                                       actions.width)
                    height: implicitHeight
                    mapId: screenModel.mapId
                    look: root.look
                }

                // The action group with long labels when it fits beside the
                // narrowest title, else with short ones. Both are built so
                // that each keeps its natural width; only the shown one
                // takes input.
                Item {
                    id: actions
                    readonly property bool longLabels: screenModel.longActionsFit(
                        headerRow.width, backButton.width, longActions.implicitWidth)
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: longLabels ? longActions.implicitWidth : shortActions.implicitWidth
                    height: Math.max(longActions.implicitHeight, shortActions.implicitHeight)

                    MapActionGroup {
                        id: longActions
                        objectName: "longActions"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: actions.longLabels
                        screen: screenModel
                        look: root.look
                        noteLabel: screenModel.addNoteLabel
                        recordLabel: screenModel.addRecordingLabel
                    }
                    MapActionGroup {
                        id: shortActions
                        objectName: "shortActions"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !actions.longLabels
                        screen: screenModel
                        look: root.look
                        noteLabel: screenModel.addNoteShortLabel
                        recordLabel: screenModel.addRecordingShortLabel
                    }
                }
            }
        }

        Rectangle {
            id: divider
            anchors.top: header.bottom
            width: parent.width
            height: root.look.dividerHeight
            color: Theme.line
        }

        StatusArea {
            id: status
            objectName: "statusArea"
            anchors.top: divider.bottom
            width: parent.width
            height: implicitHeight
            screen: screenModel
        }

        Loader {
            id: content
            objectName: "content"
            anchors.top: status.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            sourceComponent: screenModel.content === MindMapDetailViewModel.PlaceholderContent
                             ? placeholderComponent
                             : screenModel.content === MindMapDetailViewModel.NotesContent
                               ? notesComponent : canvasComponent
        }

        Shortcut {
            sequence: "Ctrl+["
            enabled: KeyLayer.owns
            onActivated: screenModel.goBack()
        }
        Shortcut {
            sequence: "Ctrl+T"
            enabled: KeyLayer.owns && !screenModel.processing
            onActivated: screenModel.requestAddNote()
        }
        Shortcut {
            sequence: "Ctrl+R"
            enabled: KeyLayer.owns && !screenModel.processing
            onActivated: screenModel.requestAddRecording()
        }
    }

    Component {
        id: placeholderComponent

        Item {
            objectName: "placeholder"

            Column {
                anchors.centerIn: parent
                width: parent.width
                spacing: 16

                BauhausMark {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 40
                }
                Text {
                    objectName: "placeholderText"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screenModel.placeholderText
                    font: Theme.font(18, Font.Bold)
                    color: Theme.ink
                }
                NotesView {
                    objectName: "placeholderNotes"
                    visible: screenModel.placeholderShowsNote
                    width: parent.width
                    height: Math.min(300, pageHeight)
                    mapId: screenModel.mapId
                    showsControls: false
                }
            }
        }
    }

    Component {
        id: notesComponent

        NotesView {
            objectName: "notesView"
            mapId: screenModel.mapId
            showsControls: true
            hasAddText: true
            onAddText: screenModel.requestAddNote()
        }
    }

    Component {
        id: canvasComponent

        MindMapCanvas {
            objectName: "canvas"
            doc: screenModel.mapId
            settingsShown: root.settingsShown
        }
    }

    MapDialogLayer {
        objectName: "addNoteOverlay"
        anchors.fill: parent
        shown: screenModel.overlay === MindMapDetailViewModel.AddNoteOverlay
        component: AddTextDialog {
            mapTitle: screenModel.title
            onAdd: text => screenModel.addNote(text)
            onCancel: screenModel.cancelAddNote()
        }
    }

    MapDialogLayer {
        objectName: "discardOverlay"
        anchors.fill: parent
        shown: screenModel.overlay === MindMapDetailViewModel.DiscardOverlay
        component: DiscardDialog {
            screen: screenModel
        }
    }
}

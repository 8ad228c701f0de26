import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The map screen, the notes page and the add-note dialog opened by name
// (--screen map:ID[:notes], notes:ID, add-note[:ID]) on the data folder's
// documents, to look at them or take a screenshot.
Rectangle {
    id: root

    property string screen
    property string part

    readonly property var parts: part.split(":")
    readonly property string mapId: parts[0]

    color: Theme.paper

    Loader {
        anchors.fill: parent
        sourceComponent: root.screen === "notes" ? notesPage
                       : root.screen === "add-note" && root.mapId === "" ? newNoteDialog
                       : mapScreen
    }

    Component {
        id: mapScreen

        MindMapDetailView {
            mapId: root.mapId
            Component.onCompleted: {
                if (root.screen === "map" && root.parts[1] === "notes")
                    viewModel.selectTab(MindMapDetailViewModel.NotesTab)
                if (root.screen === "add-note")
                    viewModel.requestAddNote()
            }
        }
    }

    Component {
        id: notesPage

        NotesView {
            mapId: root.mapId
            showsControls: true
            hasAddText: true
        }
    }

    Component {
        id: newNoteDialog

        AddTextDialog {}
    }
}

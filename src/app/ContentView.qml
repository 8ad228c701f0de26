import QtQuick
import Quillory

// The main window's root view: the home screen or the map screen of the
// open document, the add-note dialog and the recording screen over them,
// and one overlay above everything, which locks the layers below.
Item {
    id: root

    readonly property ContentViewModel model: ContentViewModel {
        width: root.width
    }
    // How a --screen route wants the map screen and the recording screen.
    property string mapTab: "map"
    property bool mapAddsNote: false
    property bool showsWidget: false
    // What the recording screen shows opened ("paused", "meeting", "discard").
    property string recordingPart: ""
    // What the home screen shows opened (see HomeView.showPart).
    property string homePart: ""
    // Changes animate once the first state is in place.
    property bool settled: false
    // The recording screen keeps its target while it fades out.
    property var shownTarget: null

    Binding {
        when: root.model.recording
        target: root
        property: "shownTarget"
        value: root.model.recordingTarget
        restoreMode: Binding.RestoreNone
    }

    Component.onCompleted: model.launch()

    Rectangle {
        anchors.fill: parent
        color: Theme.paper
    }

    Item {
        id: below
        anchors.fill: parent
        enabled: !root.model.locked
        Accessible.ignored: root.model.locked

        FadingLoader {
            id: homeLayer
            objectName: "homeLayer"
            anchors.fill: parent
            shown: !root.model.showsMap
            duration: root.model.screenFade
            animated: root.settled
            enabled: root.model.homeEnabled
            Accessible.ignored: !root.model.homeAccessible
            sourceComponent: HomeView {
                onOpen: id => root.model.openMap(id)
                onNewRecording: root.model.startNewRecording()
                onNewNote: root.model.newNote()
                Component.onCompleted: {
                    if (root.homePart !== "")
                        showPart(root.homePart);
                }
            }
        }

        FadingLoader {
            id: mapLayer
            objectName: "mapLayer"
            anchors.fill: parent
            shown: root.model.showsMap
            duration: root.model.screenFade
            animated: root.settled
            enabled: root.model.mapEnabled
            Accessible.ignored: !root.model.mapEnabled
            sourceComponent: MindMapDetailView {
                mapId: root.model.openMapId
                onBack: root.model.back()
                onAddIdea: root.model.addIdea()
                Component.onCompleted: {
                    if (root.mapTab === "notes")
                        viewModel.selectTab(MindMapDetailViewModel.NotesTab)
                    if (root.mapAddsNote)
                        viewModel.requestAddNote()
                }
            }
        }

        FadingLoader {
            id: noteLayer
            objectName: "noteLayer"
            anchors.fill: parent
            z: 1
            shown: root.model.writingNote
            duration: root.model.noteFade
            animated: root.settled
            sourceComponent: AddTextDialog {
                onAdd: text => root.model.addNote(text)
                onCancel: root.model.cancelNote()
            }
        }

        FadingLoader {
            id: recordingLayer
            objectName: "recordingLayer"
            anchors.fill: parent
            z: 1
            shown: root.model.recording
            duration: root.model.recordingFade
            animated: root.settled
            sourceComponent: RecordingView {
                id: recordingView
                target: root.shownTarget
                onFinish: mapId => root.model.finishRecording(mapId)
                Component.onCompleted: model.openPart(root.recordingPart)

                // --screen widget: the floating widget's panel drawn in the
                // window, so that a picture of the window shows it.
                Loader {
                    anchors.fill: parent
                    active: root.showsWidget && recordingView.model.floating !== null
                    sourceComponent: Rectangle {
                        color: Theme.paper
                        RecordingWidget {
                            anchors.centerIn: parent
                            controller: recordingView.model.floating
                        }
                    }
                }
            }
        }
    }

    FadingLoader {
        objectName: "processingOverlay"
        anchors.fill: parent
        shown: root.model.overlay === OverlaySlot.Processing
        duration: root.model.busyFade
        animated: root.settled
        sourceComponent: ProcessingOverlay {}
    }

    FadingLoader {
        objectName: "settingsOverlay"
        anchors.fill: parent
        shown: root.model.overlay === OverlaySlot.Settings
        duration: root.model.settingsFade
        animated: root.settled
        sourceComponent: SettingsPopup {
            narrow: root.model.narrow
            onClose: root.model.closeSettings()
        }
    }

    FadingLoader {
        objectName: "recoveryOverlay"
        anchors.fill: parent
        shown: root.model.overlay === OverlaySlot.Recovery
        sourceComponent: RecoveryPrompt {
            onResume: sessionId => root.model.resumeRecording(sessionId)
        }
    }

    FadingLoader {
        objectName: "updateOverlay"
        anchors.fill: parent
        shown: root.model.overlay === OverlaySlot.Update
        sourceComponent: UpdatePrompt {}
    }

    // A change the store could not write, above everything until dismissed.
    SaveProblemNotice {
        objectName: "saveProblemNotice"
        anchors.fill: parent
        z: 10
    }

    // The updater's stage decides whether its prompt is wanted.
    Binding {
        target: root.model
        property: "updateStage"
        value: Updater.stage
    }
}

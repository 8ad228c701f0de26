import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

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
    // Once the recording screen has faded in, what it covers is hidden:
    // its slightly translucent paper would let their texts show through.
    readonly property bool recordingCovers: recordingLayer.shown && recordingLayer.opacity === 1

    Component.onCompleted: model.launch()

    Rectangle {
        anchors.fill: parent
        color: Theme.paper
    }

    Item {
        id: below
        anchors.fill: parent

        FadingLoader {
            id: homeLayer
            objectName: "homeLayer"
            anchors.fill: parent
            visible: opacity > 0 && !root.recordingCovers
            shown: !root.model.showsMap
            duration: root.model.screenFade
            animated: root.settled
            KeyLayer.rank: KeyLayer.Screen
            KeyLayer.active: shown
            enabled: !KeyLayer.covered
            Accessible.ignored: KeyLayer.covered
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
            visible: opacity > 0 && !root.recordingCovers
            shown: root.model.showsMap
            duration: root.model.screenFade
            animated: root.settled
            KeyLayer.rank: KeyLayer.Screen
            KeyLayer.active: shown
            enabled: !KeyLayer.covered
            Accessible.ignored: KeyLayer.covered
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
            visible: opacity > 0 && !root.recordingCovers
            z: 1
            shown: root.model.writingNote
            duration: root.model.noteFade
            animated: root.settled
            KeyLayer.rank: KeyLayer.NoteDialog
            KeyLayer.active: shown
            enabled: !KeyLayer.covered
            Accessible.ignored: KeyLayer.covered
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
            KeyLayer.rank: KeyLayer.Recording
            KeyLayer.active: shown
            enabled: !KeyLayer.covered
            Accessible.ignored: KeyLayer.covered
            // A screen still fading out belongs to the previous target; a
            // new target gets a screen of its own.
            Connections {
                target: root.model
                function onScreenTargetChanged() {
                    recordingLayer.rebuild();
                }
            }

            sourceComponent: RecordingView {
                id: recordingView
                // Read once, as the screen is made: it records into nothing else.
                target: root.model.screenTarget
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
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        Accessible.ignored: KeyLayer.covered
        shown: root.model.overlay === OverlaySlot.Processing
        duration: root.model.busyFade
        animated: root.settled
        sourceComponent: ProcessingOverlay {}
    }

    FadingLoader {
        objectName: "settingsOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        Accessible.ignored: KeyLayer.covered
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
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        Accessible.ignored: KeyLayer.covered
        shown: root.model.overlay === OverlaySlot.Recovery
        duration: root.model.promptFade
        animated: root.settled
        sourceComponent: RecoveryPrompt {
            onResume: sessionId => root.model.resumeRecording(sessionId)
        }
    }

    FadingLoader {
        objectName: "updateOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        Accessible.ignored: KeyLayer.covered
        shown: root.model.overlay === OverlaySlot.Update
        duration: root.model.promptFade
        animated: root.settled
        sourceComponent: UpdatePrompt {}
    }

    // A change the store could not write, above everything until dismissed.
    SaveProblemNotice {
        objectName: "saveProblemNotice"
        anchors.fill: parent
        z: 10
        KeyLayer.rank: KeyLayer.Notice
        KeyLayer.active: visible
    }

    // The updater's stage decides whether its prompt is wanted.
    Binding {
        target: root.model
        property: "updateStage"
        value: Updater.stage
    }
}

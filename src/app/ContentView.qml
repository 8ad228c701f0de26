import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The main window's root view: the home screen or the map screen of the
// open document, the add-note dialog and the recording screen over them,
// and one overlay above everything, which locks the layers below.
// Only the home screen is named here: every other layer is loaded from its
// file when it first shows, so that the types and imports it draws with
// (graphical effects, shapes, layouts) cost the first frame nothing.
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
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
            sourceComponent: HomeView {
                onOpen: id => root.model.openMap(id)
                onNewRecording: root.model.startNewRecording()
                onNewNote: root.model.newNote()
                onOpenSettings: root.model.openSettings()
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
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
            contentView: root
            source: "MapLayerView.qml"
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
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
            contentView: root
            source: "NoteLayerView.qml"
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
            // Space pauses and Return saves while no control of the screen
            // holds the keys; Tab goes on to its controls.
            KeyLayer.focusesControl: false
            enabled: !KeyLayer.covered
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
            // A screen still fading out belongs to the previous target; a
            // new target gets a screen of its own.
            Connections {
                target: root.model
                function onScreenTargetChanged() {
                    recordingLayer.rebuild();
                }
            }
            contentView: root
            source: "RecordingLayerView.qml"
        }
    }

    FadingLoader {
        objectName: "processingOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        // Its one control stops the work: a key pressed by chance must not.
        KeyLayer.focusesControl: false
        enabled: !KeyLayer.covered
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
        shown: root.model.overlay === OverlaySlot.Processing
        duration: root.model.busyFade
        animated: root.settled
        source: "../views/recording/processing/ProcessingOverlay.qml"
    }

    FadingLoader {
        objectName: "settingsOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Dialog
        Accessible.name: SettingsPanel.settingsTitle
        shown: root.model.overlay === OverlaySlot.Settings
        duration: root.model.settingsFade
        animated: root.settled
        contentView: root
        source: "SettingsLayerView.qml"
    }

    FadingLoader {
        objectName: "recoveryOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        // Its first control moves a recording to the Trash.
        KeyLayer.focusesControl: false
        enabled: !KeyLayer.covered
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
        shown: root.model.overlay === OverlaySlot.Recovery
        duration: root.model.promptFade
        animated: root.settled
        contentView: root
        source: "RecoveryLayerView.qml"
    }

    FadingLoader {
        objectName: "updateOverlay"
        anchors.fill: parent
        KeyLayer.rank: KeyLayer.Overlay
        KeyLayer.active: shown
        enabled: !KeyLayer.covered
        // A layer under a cover offers nothing to a screen reader.
        Accessible.role: Accessible.Pane
        shown: root.model.overlay === OverlaySlot.Update
        duration: root.model.promptFade
        animated: root.settled
        source: "../views/update/UpdatePrompt.qml"
    }

    // A change the store could not write, above everything until dismissed.
    // Made only while there is one: its dialog frame draws with shapes
    // that the first frame has no use for.
    Loader {
        objectName: "saveProblemNotice"
        anchors.fill: parent
        z: 10
        active: MindMapStore.saveProblem.length > 0
        KeyLayer.rank: KeyLayer.Notice
        KeyLayer.active: active
        source: "../ui/popups/SaveProblemNotice.qml"
    }

    // The updater's stage decides whether its prompt is wanted.
    Binding {
        target: root.model
        property: "updateStage"
        value: Updater.stage
    }
}

import QtQuick
import QtQuick.Window
import Quillory

Window {
    id: window
    title: "Quillory"
    width: 1100
    height: 720
    minimumWidth: 900
    minimumHeight: 600
    visible: true

    // The screen named on the command line (--screen), for looking at one
    // screen on fixture data.
    property string screen: ""
    property string screenPart: ""
    color: Theme.paper

    Loader {
        anchors.fill: parent
        source: window.screen === "gallery" ? "qrc:/quillory/dev/Gallery.qml" : ""
        onLoaded: item.shownPart = window.screenPart
    }

    Loader {
        anchors.fill: parent
        active: window.screen === "home"
        sourceComponent: HomeView {}
        onLoaded: item.showPart(window.screenPart)
    }

    // The recording screen on a new recording (--screen recording[:paused,
    // :meeting or :discard]).
    Loader {
        anchors.fill: parent
        active: window.screen === "recording"
        sourceComponent: RecordingView {
            Component.onCompleted: model.openPart(window.screenPart)
            onFinish: Qt.quit()
        }
    }

    // The floating widget's panel alone, on a recording of its own
    // (--screen widget[:paused]).
    Loader {
        anchors.centerIn: parent
        active: window.screen === "widget"
        sourceComponent: Item {
            implicitWidth: 268
            implicitHeight: 64
            RecordingViewModel {
                id: widgetRecording
                Component.onCompleted: {
                    start()
                    openPart(window.screenPart)
                }
                Component.onDestruction: recorder.discard()
            }
            Loader {
                active: widgetRecording.floating !== null
                sourceComponent: RecordingWidget {
                    controller: widgetRecording.floating
                }
            }
        }
    }

    // The settings panel over the window (--screen settings).
    Loader {
        anchors.fill: parent
        active: window.screen === "settings"
        sourceComponent: SettingsPopup {
            narrow: window.width < 640
            onClose: MindMapStore.showSettings = false
        }
        // "settings:end" shows the end of the column.
        onLoaded: item.showsEnd = window.screenPart === "end"
    }

    // The update prompt in one stage (--screen update:STAGE).
    Loader {
        anchors.fill: parent
        active: window.screen === "update"
        sourceComponent: UpdatePrompt {}
        onLoaded: Updater.preview(window.screenPart)
    }

    // --screen canvas:ID: the mind-map canvas of one document alone.
    Loader {
        anchors.fill: parent
        active: window.screen === "canvas"
        sourceComponent: MindMapCanvas {
            doc: window.screenPart
        }
    }

    // --screen map:ID[:notes], notes:ID, add-note[:ID].
    Loader {
        anchors.fill: parent
        active: ["map", "notes", "add-note"].indexOf(window.screen) >= 0
        sourceComponent: MapScreens {
            screen: window.screen
            part: window.screenPart
        }
    }

    Text {
        visible: window.screen === ""
        anchors.centerIn: parent
        text: "Quillory"
        font: Theme.font(32, Font.Bold)
        color: Theme.ink
    }
}

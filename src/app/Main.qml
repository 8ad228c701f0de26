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

    // --screen canvas:ID: the mind-map canvas of one document alone.
    Loader {
        anchors.fill: parent
        active: window.screen === "canvas"
        sourceComponent: MindMapCanvas {
            doc: window.screenPart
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

import QtQuick
import Quillory

// Holds the map screen's place: the document it shows (its canvas on the
// Map tab) and its callbacks.
Rectangle {
    id: map

    property string mapId
    property string initialTab: "map"
    property bool addingNote: false

    signal back
    signal addIdea

    color: Theme.paper

    Row {
        id: bar
        x: 16
        y: 12
        spacing: 8
        BlockButton {
            text: "Back"
            onClicked: map.back()
        }
        BlockButton {
            text: "Add Recording"
            onClicked: map.addIdea()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: map.initialTab === "notes" ? "Notes" : "Map"
            font: Theme.font(13, Font.Bold)
            color: Theme.muted
        }
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: bar.height + 24
        active: map.initialTab === "map" && map.mapId !== ""
        sourceComponent: MindMapCanvas {
            doc: map.mapId
        }
    }
}

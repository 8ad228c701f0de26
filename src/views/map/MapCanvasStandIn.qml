import QtQuick
import Quillory

// Stands in for the mind-map canvas in the Map tab.
Rectangle {
    property string mapId

    color: Theme.paper

    Text {
        anchors.centerIn: parent
        text: "Mind map"
        font: Theme.font(18, Font.Bold)
        color: Theme.muted
    }
}

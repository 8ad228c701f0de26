import QtQuick
import Quillory

// Holds the settings panel's place: a scrim, a panel and its close.
Item {
    id: settings

    signal close

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
        }
    }
    StandInScreen {
        anchors.centerIn: parent
        width: 420
        height: 240
        name: "Settings"
        actions: ["Close"]
        onAction: settings.close()
    }
}

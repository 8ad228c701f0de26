import QtQuick
import Quillory

// Holds the update prompt's place: the updater's stage and a button that
// returns it to idle.
Item {
    id: prompt

    property var updater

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
        name: "Update"
        detail: prompt.updater ? prompt.updater.stage : ""
        actions: ["Done"]
        onAction: prompt.updater.dismiss()
    }
}

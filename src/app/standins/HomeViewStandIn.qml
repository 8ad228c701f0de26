import QtQuick
import Quillory

// Holds the home screen's place: the documents, its three callbacks and the
// Settings request.
StandInScreen {
    id: home

    signal open(string id)
    signal newRecording
    signal newNote

    name: "Home"
    detail: MindMapStore.maps.count + " documents"
    actions: ["New Recording", "New Note", "Settings"]
    onAction: index => {
        if (index === 0)
            home.newRecording()
        else if (index === 1)
            home.newNote()
        else
            MindMapStore.showSettings = true
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 6
        Repeater {
            model: MindMapStore.maps
            BlockButton {
                required property string documentId
                required property string title
                text: title
                onClicked: home.open(documentId)
            }
        }
    }
}

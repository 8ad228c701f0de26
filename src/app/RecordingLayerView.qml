import QtQuick
import Quillory

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// The root view's recording screen, loaded by its recording layer when it
// first shows (`contentView` is that layer's).
RecordingView {
    id: recordingView
    // Read once, as the screen is made: it records into nothing else.
    target: contentView.model.screenTarget
    overScreens: !contentView.recordingCovers
    onFinish: mapId => contentView.model.finishRecording(mapId)
    Component.onCompleted: model.openPart(contentView.recordingPart)

    // --screen widget: the floating widget's panel drawn in the window, so
    // that a picture of the window shows it.
    Loader {
        anchors.fill: parent
        active: contentView.showsWidget && recordingView.model.floating !== null
        sourceComponent: Rectangle {
            color: Theme.paper
            RecordingWidget {
                anchors.centerIn: parent
                controller: recordingView.model.floating
            }
        }
    }
}

import QtQuick
import Quillory

// Holds the recording screen's place: its target and its one callback.
StandInScreen {
    id: recording

    property var target
    property bool showsWidget: false

    signal finish(string mapId)

    name: "Recording"
    detail: target ? (target.resumeId !== "" ? "resuming " + target.resumeId
                                              : target.mapId !== "" ? "into " + target.mapId : "new document")
                   : ""
    actions: ["Discard"]
    onAction: recording.finish("")
}

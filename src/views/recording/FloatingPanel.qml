import QtQuick
import QtQuick.Window
import Quillory

// The floating widget's window; FloatingRecorder makes it frameless, on top
// and never focused.
Window {
    id: panel

    required property FloatingRecorder controller

    width: 268
    height: 64
    color: "transparent"
    title: "Quillory"

    RecordingWidget {
        anchors.fill: parent
        controller: panel.controller
    }
}

import QtQuick
import QtQuick.Window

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
    color: "#f4efe5"

    Text {
        anchors.centerIn: parent
        text: "Quillory"
        font.pixelSize: 32
        color: "#111111"
    }
}

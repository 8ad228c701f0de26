import QtQuick
import Quillory

// The themed card: its fill behind the content, the content clipped as the
// theme clips, and the border on top (Theme.line unless `border` is set).
Item {
    id: root

    default property alias content: clip.content
    property color fill: Theme.paper
    property var border: undefined
    property real lineWidth: 1
    // Off for content that keeps clear of the rounded corners (see
    // ThemeClip.wanted).
    property bool clipsContent: true

    readonly property real borderWidth: Theme.cardBorderWidth(lineWidth)

    ThemeShape {
        anchors.fill: parent
        fillColor: root.fill
    }

    ThemeClip {
        id: clip
        anchors.fill: parent
        radius: 10
        wanted: root.clipsContent
    }

    ThemeShape {
        anchors.fill: parent
        strokeColor: root.border !== undefined ? root.border : Theme.line
        strokeWidth: root.borderWidth
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// One section of the note: its marker and heading, then a bulleted row per
// point, each mark sitting on the first line's baseline.
Column {
    id: root

    property string heading
    property var points: []
    property color markerColor
    property real scale: 1
    property var look

    spacing: 10 * scale

    Item {
        width: root.width
        height: Math.max(headingText.height, marker.height)

        ThemeShape {
            id: marker
            objectName: "sectionMarker"
            width: 14 * root.scale
            height: width
            anchors.bottom: headingText.baseline
            radius: root.look ? root.look.markerRadius : 0
            fillColor: root.markerColor
        }
        NotesReadingText {
            id: headingText
            x: marker.width + 10 * root.scale
            width: root.width - x
            text: root.heading
            font: Theme.font(19 * root.scale, Font.Bold)
            Accessible.role: Accessible.Heading
        }
    }

    Repeater {
        model: root.points
        delegate: Item {
            id: point
            required property string modelData
            width: root.width
            height: pointText.height

            Rectangle {
                width: 6 * root.scale
                height: width
                anchors.bottom: pointText.baseline
                color: Theme.ink
            }
            NotesReadingText {
                id: pointText
                x: 6 * root.scale + 10 * root.scale
                width: root.width - x
                text: point.modelData
                font: Theme.font(14 * root.scale, Font.Normal)
                lineSpacing: 3 * root.scale
            }
        }
    }
}

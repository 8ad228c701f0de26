import QtQuick
import Quillory

// qmllint disable unqualified

// One recording or typed note: a row with a disclosure indicator, the date
// and the length or word count (side by side when they fit, else stacked);
// a click shows or hides the transcript.
Column {
    id: root

    property string recordingId
    property string dateText
    property string metaText
    property string body
    property bool expanded: false
    property real scale: 1
    // The part of the row the page shows, in the row's coordinates.
    property real viewTop: 0
    property real viewHeight: 0
    signal toggled
    // What the page shows above the visible part changed its height by
    // delta.
    signal shifted(real delta)

    spacing: 6
    Accessible.role: Accessible.ListItem
    Accessible.name: dateText

    Item {
        objectName: "recordingRowLabel"
        width: root.width
        Accessible.role: Accessible.Button
        Accessible.name: root.dateText + ", " + root.metaText
        // Qt Quick has no expanded state to give; shown is checked.
        Accessible.checkable: true
        Accessible.checked: root.expanded
        Accessible.onPressAction: root.toggled()
        height: Math.max(label.height, indicator.height)

        Text {
            id: indicator
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            text: "›"
            font: Theme.font(14, Font.Bold)
            color: Theme.ink
            horizontalAlignment: Text.AlignHCenter
            // Distance fields stay sharp while the mark turns.
            renderType: Text.QtRendering
            rotation: root.expanded ? 90 : 0
        }

        Grid {
            id: label
            readonly property real room: root.width - x
            readonly property bool sideBySide: Toolkit.fitIndex(
                [dateLabel.implicitWidth + 8 + metaLabel.implicitWidth], room, 2) === 0
            x: indicator.width + 8
            anchors.verticalCenter: parent.verticalCenter
            columns: sideBySide ? 2 : 1
            columnSpacing: 8
            rowSpacing: 2
            verticalItemAlignment: Grid.AlignVCenter

            Text {
                id: dateLabel
                Accessible.ignored: true
                text: root.dateText
                font: Theme.font(13 * root.scale, Font.Bold)
                color: Theme.ink
            }
            Text {
                id: metaLabel
                Accessible.ignored: true
                text: root.metaText
                font: Theme.font(12 * root.scale, Font.Normal)
                color: Theme.muted
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggled()
        }
    }

    // Made only while open: a typed note of megabytes costs nothing until
    // then, and then only the part in view is laid out.
    Loader {
        id: transcript
        active: root.expanded
        visible: root.expanded
        width: root.width
        sourceComponent: PiecedReadingText {
            objectName: "recordingTranscript"
            width: root.width
            text: root.body
            font: Theme.font(13 * root.scale, Font.Normal)
            lineSpacing: 3 * root.scale
            color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.8)
            viewTop: root.viewTop - transcript.y
            viewHeight: root.viewHeight
            onShifted: delta => root.shifted(delta)
        }
    }
}

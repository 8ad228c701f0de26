import QtQuick
import QtQuick.Layouts
import Quillory

// A document as a row of the list: its colour strip, title, status,
// recordings and date.
HoverLift {
    id: row

    property string title
    property string dateText
    property string recordingsText
    property string statusText
    property string statusTone
    property var swatch
    property bool selecting: false

    distance: 2
    outlineWidth: look.rowStroke
    implicitHeight: 50

    // The list lies on the same paper: the fill is drawn only while the row
    // is raised over something.
    BoxShape {
        anchors.fill: parent
        visible: row.raised
        radius: row.look.radius
        fillColor: Theme.paper
    }
    // The strip keeps to the row's rounded outline on its left end.
    BoxShape {
        width: 14
        height: row.height
        radius: row.look.radius
        roundedCorners: BoxShape.TopLeft | BoxShape.BottomLeft
        fillColor: row.swatch ? row.swatch.fill : Theme.paper
    }
    RowLayout {
        id: content
        x: 14 + 14 + (row.selecting ? 22 + 14 : 0)
        width: row.width - x - trailing.width
        height: row.height
        spacing: 14

        // Takes what the row leaves, however long the title: a preferred
        // width of a very long title's own would push the rest out.
        Text {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            clip: HomeStyle.titleOverflows(row.title)
            text: row.title
            font: Theme.font(15, Font.Bold)
            color: Theme.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        StatusLabel {
            text: row.statusText
            tone: row.statusTone
        }
        Text {
            text: row.recordingsText
            font: Theme.font(12, Font.Normal)
            color: Theme.muted
        }
        Text {
            Layout.minimumWidth: 90
            horizontalAlignment: Text.AlignRight
            text: row.dateText
            font: Theme.font(12, Font.Normal)
            color: Theme.muted
        }
    }
    // Room for the More button while the pointer is over the row.
    Item {
        id: trailing
        anchors.right: parent.right
        width: row.hovering ? 56 : 16
        height: 1
        Behavior on width  {
            EaseOutAnimation {
                duration: 120
            }
        }
    }
    BoxShape {
        width: row.width
        height: row.height
        radius: row.look.radius
        strokeColor: Theme.line
        strokeWidth: row.look.rowStroke
    }
}

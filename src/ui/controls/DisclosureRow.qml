import QtQuick
import Quillory

// A label with an indicator; a click shows or hides the content below.
Column {
    id: root

    property string label
    property bool expanded: false
    default property alias content: body.data

    spacing: 6

    Item {
        width: root.width
        implicitHeight: row.implicitHeight
        height: implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: root.label
        // Qt Quick has no expanded state to give; shown is checked.
        Accessible.checkable: true
        Accessible.checked: root.expanded
        Accessible.onPressAction: root.expanded = !root.expanded

        Row {
            id: row
            spacing: 6

            Text {
                Accessible.ignored: true
                text: "›"
                font: Theme.font(14, Font.Bold)
                color: Theme.ink
                // Distance fields stay sharp while the mark turns.
                renderType: Text.QtRendering
                rotation: root.expanded ? 90 : 0
                Behavior on rotation {
                    EaseOutAnimation {
                        duration: 150
                    }
                }
            }
            Text {
                text: root.label
                font: Theme.font(14, Font.Medium)
                color: Theme.ink
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.expanded = !root.expanded
        }
    }

    Column {
        id: body
        width: root.width
        visible: root.expanded
    }
}

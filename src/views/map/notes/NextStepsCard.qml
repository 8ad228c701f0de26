pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The action items under "Next Steps", each with an empty check box, in an
// outlined card without a fill.
Item {
    id: root

    property string heading
    property var items: []
    property real scale: 1
    property var look

    implicitHeight: column.height + 36

    ThemeClip {
        anchors.fill: parent
        radius: root.look ? root.look.nextStepsRadius : 0

        Column {
            id: column
            x: 18
            y: 18
            width: root.width - 36
            spacing: 10 * root.scale

            NotesSmallHeading {
                label: root.heading
                scale: root.scale
                look: root.look
            }

            Repeater {
                model: root.items
                delegate: Item {
                    id: nextStep
                    required property string modelData
                    width: column.width
                    height: itemText.height

                    ThemeShape {
                        width: 12 * root.scale
                        height: width
                        anchors.bottom: itemText.baseline
                        radius: root.look ? root.look.checkRadius : 0
                        strokeColor: Theme.outline
                        strokeWidth: root.look ? root.look.checkOutlineWidth : 1
                    }
                    NotesReadingText {
                        id: itemText
                        x: 12 * root.scale + 10 * root.scale
                        width: column.width - x
                        text: nextStep.modelData
                        font: Theme.font(14 * root.scale, Font.Normal)
                    }
                }
            }
        }
    }

    ThemeShape {
        anchors.fill: parent
        radius: root.look ? root.look.nextStepsRadius : 0
        strokeColor: Theme.line
        strokeWidth: root.look ? root.look.nextStepsOutlineWidth : 1
    }
}

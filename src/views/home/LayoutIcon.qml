pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The glyph of a layout button: a 2 × 2 grid of squares, or three bars.
Column {
    id: root

    required property int layout
    property color color: Theme.ink

    spacing: 2

    Repeater {
        model: root.layout === HomeLayout.Grid ? 2 : 0
        delegate: Row {
            spacing: 2
            Repeater {
                model: 2
                delegate: BoxShape {
                    width: 5.5
                    height: 5.5
                    fillColor: root.color
                }
            }
        }
    }
    Repeater {
        model: root.layout === HomeLayout.List ? 3 : 0
        delegate: BoxShape {
            width: 13
            height: 3
            fillColor: root.color
        }
    }
}

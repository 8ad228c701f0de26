import QtQuick
import Quillory

// The logo mark: a red circle, a blue square and a yellow triangle, each
// `size` wide and high, 4 apart.
Row {
    id: root

    property real size: 26

    spacing: 4

    Rectangle {
        width: root.size
        height: root.size
        radius: root.size / 2
        color: Theme.red
        antialiasing: true
    }
    Rectangle {
        width: root.size
        height: root.size
        color: Theme.blue
    }
    Triangle {
        width: root.size
        height: root.size
        color: Theme.yellow
    }
}

import QtQuick
import Quillory

// The component here reads this file's ids. Binding it to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The ring around `target` while it has the keyboard focus and the focus
// was last moved by keys; made only then. Placed as a child of the control.
Loader {
    id: mark

    property Item target: parent
    // The corner radius of the control the ring goes around.
    property real controlRadius: Theme.radius
    // Drawn just inside the control's edges, for a control in a clipped
    // group; `fill` is then what the ring lies on.
    property bool inside: false
    property color fill: "transparent"

    active: target !== null && target.activeFocus && KeyLayer.keyboardFocus
    z: 100
    sourceComponent: BoxShape {
        id: ring
        readonly property var look: Theme.focusMark(mark.controlRadius, mark.inside ? mark.fill : "transparent")
        readonly property real reach: mark.inside ? -2 : ring.look.gap + ring.look.width
        x: -ring.reach
        y: -ring.reach
        width: mark.target.width + 2 * ring.reach
        height: mark.target.height + 2 * ring.reach
        radius: mark.inside || ring.look.radius <= 0 ? 0 : ring.look.radius + ring.look.width
        strokeColor: ring.look.color
        strokeWidth: ring.look.width
    }
}

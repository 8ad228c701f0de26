import QtQuick
import Qt5Compat.GraphicalEffects

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// HoverLift's soft shadow, in a file of its own so that graphical effects
// load only once a card lifts with one. Made in HoverLift's context: `root`
// is that HoverLift.
DropShadow {
    transparentBorder: true
    horizontalOffset: 0
    verticalOffset: 6
    radius: 14
    samples: 29
    color: Qt.rgba(0, 0, 0, root.shadowOpacity)
}

import QtQuick
import Qt5Compat.GraphicalEffects

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// PanelShadow's soft shadow, in a file of its own so that graphical effects
// load only once a theme draws one. Made in PanelShadow's context: `root`
// is that PanelShadow.
DropShadow {
    transparentBorder: true
    horizontalOffset: root.shadow.dx
    verticalOffset: root.shadow.dy
    radius: root.shadow.blur
    samples: 2 * root.shadow.blur + 1
    color: root.shadow.color
}

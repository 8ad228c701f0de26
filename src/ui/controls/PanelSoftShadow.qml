import QtQuick
import Qt5Compat.GraphicalEffects
import Quillory

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// PanelShadow's soft shadow, in a file of its own so that graphical effects
// load only once a theme draws one. Made in PanelShadow's context: `root`
// is that PanelShadow. It is the panel's silhouette, the theme's card shape
// that the panels are drawn on, blurred and tinted as a drop shadow of the
// panel would be, without the panel itself, which is drawn over it.
Item {
    Item {
        id: silhouette
        anchors.fill: parent
        visible: false
        layer.enabled: true

        ThemeShape {
            anchors.fill: parent
            fillColor: "black"
            strokeColor: "black"
            strokeWidth: 1
        }
    }
    GaussianBlur {
        x: Math.round(root.shadow.dx)
        y: Math.round(root.shadow.dy)
        width: silhouette.width
        height: silhouette.height
        source: silhouette
        radius: root.shadow.blur * Screen.devicePixelRatio
        samples: (2 * root.shadow.blur + 1) * Screen.devicePixelRatio
        transparentBorder: true
        // Blurred once for the panel's size, then drawn as a picture: the
        // blur's last pass would otherwise run again every frame.
        cached: true
        _alphaOnly: true
        _color: root.shadow.color
    }
}

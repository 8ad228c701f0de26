import QtQuick
import Quillory

// The soft shadow a lifted modern card or row casts, blurred once for the
// views of one size and drawn by each of their lifts from that one picture
// (see HoverLift.qml): lifting a view costs neither a layer nor a blur of its
// own. The blur, and with it the graphical effects, is made the first time a
// lift casts the shadow.
Item {
    id: shadow

    // The size of the lifted views and the width of their outline.
    property real viewWidth
    property real viewHeight
    property real stroke: 1
    // Set by the first lift that casts the shadow.
    property bool wanted: false
    // The texture provider holding the shadow; null until it is wanted.
    readonly property Item picture: stamp.item as Item
    // How far the picture reaches past the view on each side, and how far
    // it falls below it.
    readonly property real reach: 14
    readonly property real drop: 6
    readonly property var look: HomeStyle.look(Theme.appTheme)

    visible: false

    // Loaded by path, so that the graphical effects load with it.
    Loader {
        id: stamp
        active: shadow.wanted
        source: "SoftShadowStamp.qml"
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// Clips its content to the theme's rounded shape in the modern theme; the
// vintage theme does not clip.
Item {
    id: root

    default property alias content: body.data
    property real radius: 10
    // False for content that keeps clear of the rounded corners, which then
    // has nothing to cut. The clip draws the content through a layer, and a
    // layer whose content changes has the whole window drawn twice, once for
    // the change and once more for the layer: a text typed in it would cost
    // two frames a key.
    property bool wanted: true

    readonly property bool clipping: wanted && Theme.clips && root.width > 0 && root.height > 0
    // Made the first time the content is clipped (see ClipMask.qml).
    property Component maskEffect: null

    function makeMaskEffect() {
        if (clipping && !maskEffect)
            maskEffect = Qt.createComponent("ClipMask.qml", Component.PreferSynchronous, root);
    }
    onClippingChanged: makeMaskEffect()
    Component.onCompleted: makeMaskEffect()

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: root.clipping && root.maskEffect !== null
        layer.effect: root.maskEffect
    }

    ThemeShape {
        id: mask
        anchors.fill: parent
        radius: root.radius
        fillColor: "black"
        visible: false
    }
}

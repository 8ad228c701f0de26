pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// Puts the theme's panel shadow behind its content: a soft blurred shadow in
// the modern theme, a hard ink block `offset` to the lower right in the
// vintage theme.
Item {
    id: root

    default property alias content: body.data
    property real offset: 4

    readonly property var shadow: Theme.panelShadow(offset)
    // Made the first time the shadow is soft (see PanelSoftShadow.qml).
    property Component softShadow: null

    function makeSoftShadow() {
        if (shadow.soft && !softShadow)
            softShadow = Qt.createComponent("PanelSoftShadow.qml", Component.PreferSynchronous, root);
    }
    onShadowChanged: makeSoftShadow()
    Component.onCompleted: makeSoftShadow()

    Rectangle {
        visible: !root.shadow.soft
        x: root.shadow.dx
        y: root.shadow.dy
        width: root.width
        height: root.height
        color: root.shadow.color
    }

    // Drawn from the panel's outline rather than from its content through a
    // layer: with a layer, anything that changed in the panel (a key typed
    // into a dialog, a menu row lit under the pointer) had the shadow blurred
    // again and the whole window drawn twice.
    Loader {
        anchors.fill: parent
        active: root.shadow.soft && root.softShadow !== null
        sourceComponent: root.softShadow
    }

    Item {
        id: body
        anchors.fill: parent
    }
}

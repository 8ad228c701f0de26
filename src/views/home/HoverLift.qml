pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// Lifts its content while hovering: a soft shadow in the modern theme; in
// the vintage theme the content moves up and left by `distance` over an ink
// block moved as far down and right.
Item {
    id: root

    default property alias content: body.data
    property bool hovering: false
    property real distance: 3
    readonly property var look: HomeStyle.look(Theme.appTheme)
    property real lift: hovering && !look.softLift ? distance : 0
    property real shadowOpacity: hovering && look.softLift ? 0.1 : 0
    // Made the first time the card casts a shadow (see HoverShadow.qml).
    property Component shadowEffect: null

    onShadowOpacityChanged: {
        if (shadowOpacity > 0 && !shadowEffect)
            shadowEffect = Qt.createComponent("HoverShadow.qml", Component.PreferSynchronous, root);
    }

    Behavior on lift  {
        EaseOutAnimation {
            duration: 120
        }
    }
    Behavior on shadowOpacity  {
        EaseOutAnimation {
            duration: 120
        }
    }

    Rectangle {
        x: root.lift
        y: root.lift
        width: root.width
        height: root.height
        visible: root.lift > 0
        color: Theme.ink
    }
    Item {
        id: body
        x: -root.lift
        y: -root.lift
        width: root.width
        height: root.height
        // Only while it shows, so resting cards cost no layer.
        layer.enabled: root.shadowOpacity > 0 && root.shadowEffect !== null
        layer.effect: root.shadowEffect
    }
}

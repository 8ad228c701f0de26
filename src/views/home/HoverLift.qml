import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// Lifts its content while hovering: a soft shadow in the modern theme; in
// the vintage theme the content moves up and left by `distance` over an ink
// block moved as far down and right.
Item {
    id: root

    default property alias content: body.data
    property bool hovering: false
    property real distance: 3
    // The width of the outline the content draws around itself, half of it
    // outside the content's rectangle.
    property real outlineWidth: 0
    // The shadow's picture, shared by the views of this size; a lift given
    // none makes its own the first time it casts a shadow.
    property SoftShadow shadow: null
    readonly property var look: HomeStyle.look(Theme.appTheme)
    property real lift: hovering && !look.softLift ? distance : 0
    property real shadowOpacity: hovering && look.softLift ? 0.1 : 0
    // Something shows behind the content: the ink block or the shadow.
    readonly property bool raised: lift > 0 || shadowOpacity > 0
    readonly property SoftShadow castShadow: shadow !== null ? shadow : ownShadow.item as SoftShadow
    property bool castsShadow: false

    onShadowOpacityChanged: {
        if (shadowOpacity <= 0)
            return;
        castsShadow = true;
        if (castShadow)
            castShadow.wanted = true;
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

    Loader {
        id: ownShadow
        active: root.shadow === null && root.castsShadow
        sourceComponent: SoftShadow {
            viewWidth: root.width
            viewHeight: root.height
            stroke: root.outlineWidth
            wanted: true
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
    // Only while it shows, so resting views cost nothing for it.
    Loader {
        active: root.shadowOpacity > 0 && root.castShadow !== null && root.castShadow.picture !== null
        x: active ? -root.castShadow.reach : 0
        y: active ? root.castShadow.drop - root.castShadow.reach : 0
        sourceComponent: ShaderEffect {
            readonly property Item source: root.castShadow.picture
            width: root.width + 2 * root.castShadow.reach
            height: root.height + 2 * root.castShadow.reach
            opacity: root.shadowOpacity
        }
    }
    Item {
        id: body
        x: -root.lift
        y: -root.lift
        width: root.width
        height: root.height
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// SoftShadow's picture, in a file of its own so that graphical effects load
// only once a lift casts a shadow. Made in SoftShadow's context: `shadow` is
// that SoftShadow. It is the view's silhouette blurred as a drop shadow
// blurs it, without the view itself, which each lift draws over it.
Item {
    width: shadow.viewWidth + 2 * shadow.reach
    height: shadow.viewHeight + 2 * shadow.reach
    layer.enabled: true
    layer.smooth: true

    // The silhouette: the view's paper and outline, cut to the view's
    // rectangle as a layer of the view would cut them.
    Item {
        id: silhouette
        width: shadow.viewWidth
        height: shadow.viewHeight
        visible: false
        layer.enabled: true

        Rectangle {
            anchors.fill: parent
            radius: shadow.look.radius
            antialiasing: true
            color: "black"
        }
        Rectangle {
            x: -shadow.stroke / 2
            y: -shadow.stroke / 2
            width: parent.width + shadow.stroke
            height: parent.height + shadow.stroke
            radius: shadow.look.radius > 0 ? shadow.look.radius + shadow.stroke / 2 : 0
            antialiasing: true
            color: "transparent"
            border.color: "black"
            border.width: shadow.stroke
        }
    }
    // A drop shadow's own blur, at full strength: the lifts draw it at the
    // shadow's opacity.
    GaussianBlur {
        x: shadow.reach
        y: shadow.reach
        width: silhouette.width
        height: silhouette.height
        source: silhouette
        radius: shadow.reach * Screen.devicePixelRatio
        samples: (2 * shadow.reach + 1) * Screen.devicePixelRatio
        transparentBorder: true
        _alphaOnly: true
        _color: "black"
    }
}

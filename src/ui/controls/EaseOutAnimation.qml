import QtQuick
import Quillory

// A number animation on the ease-out curve.
NumberAnimation {
    easing.type: Easing.Bezier
    easing.bezierCurve: Toolkit.easeOutCurve
}

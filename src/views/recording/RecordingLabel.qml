import QtQuick
import Quillory

// A text in the theme's font at `size` and `weight`, with `tracking` points
// between its letters.
Text {
    property real size: 12
    property int weight: Font.Normal
    property real tracking: 0

    readonly property font themed: Theme.font(size, weight)

    font.family: themed.family
    font.styleName: themed.styleName
    font.weight: themed.weight
    font.pixelSize: themed.pixelSize
    font.letterSpacing: tracking
    // Read as shown; a control that draws its label with it ignores it.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

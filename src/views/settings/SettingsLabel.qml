import QtQuick
import Quillory

// A text in the active theme font at `size` and `weight`, with `tracking`
// between its letters.
Text {
    property real size: 13
    property int weight: Font.Normal
    property real tracking: 0
    readonly property font base: Theme.font(size, weight)

    font.family: base.family
    font.styleName: base.styleName
    font.weight: base.weight
    font.pixelSize: base.pixelSize
    font.letterSpacing: tracking
    // Read as shown; a control that draws its label with it ignores it.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    color: Theme.ink
}

import QtQuick
import Quillory

// "Next Steps" and "Recordings & Notes": 13 × scale bold; upper case and
// letter-spaced in the vintage theme. Not selectable.
Text {
    property string label
    property real scale: 1
    property var look

    readonly property font base: Theme.font(13 * scale, Font.Bold)

    text: Popups.label(Theme.appTheme, label)
    font.family: base.family
    font.styleName: base.styleName
    font.weight: base.weight
    font.pixelSize: base.pixelSize
    font.letterSpacing: look ? look.headingTracking : 0
    color: Theme.ink
    // Read as written, not in the vintage theme's capitals.
    Accessible.role: Accessible.Heading
    Accessible.name: label
}

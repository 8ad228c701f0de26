import QtQuick
import Quillory

// A document's processing state in words, after a small square of its
// colour; takes no space while there is nothing to say.
Row {
    id: root

    // The text and its tone ("blue", "red") as the list model gives them.
    property string text
    property string tone
    readonly property var look: HomeStyle.look(Theme.appTheme)
    readonly property color color: HomeStyle.toneColor(Theme.appTheme, tone)

    visible: text !== ""
    spacing: 6

    BoxShape {
        width: 8
        height: 8
        anchors.verticalCenter: parent.verticalCenter
        fillColor: root.color
    }
    Text {
        readonly property font base: Theme.font(11, Font.Bold)
        anchors.verticalCenter: parent.verticalCenter
        text: HomeStyle.label(Theme.appTheme, root.text)
        font.family: base.family
        font.styleName: base.styleName
        font.weight: base.weight
        font.pixelSize: base.pixelSize
        font.letterSpacing: root.look.chipTracking
        color: root.color
    }
}

import QtQuick
import Quillory

// One placed node's label box, drawn at the render zoom `zoom`: its look by
// depth and branch comes from NodeBoxStyles. The rectangle is the box grown
// by half the border on every side, so the border is centred on the box's
// outline.
Rectangle {
    id: box

    required property string label
    required property int depth
    required property int branch
    required property real frameX
    required property real frameY
    required property real frameWidth
    required property real frameHeight
    property real zoom: 1

    readonly property nodeBoxLook look: NodeBoxStyles.look(Theme.appTheme, Theme.fontStyle,
                                                           depth, branch, zoom)
    readonly property real halfBorder: look.borderWidth / 2

    x: frameX * zoom - halfBorder
    y: frameY * zoom - halfBorder
    width: frameWidth * zoom + look.borderWidth
    height: frameHeight * zoom + look.borderWidth
    radius: look.radius > 0 ? look.radius + halfBorder : 0
    color: look.fill
    border.width: look.borderWidth
    border.color: look.borderColor

    Rectangle {
        id: bar
        visible: box.look.barWidth > 0
        x: box.halfBorder
        y: box.halfBorder
        width: box.look.barWidth
        height: box.frameHeight * box.zoom
        color: box.look.barColor
    }

    Text {
        x: box.halfBorder + box.look.barWidth + box.look.padding
        y: box.halfBorder
        width: Math.max(box.frameWidth * box.zoom - box.look.barWidth - 2 * box.look.padding, 0)
        height: box.frameHeight * box.zoom
        text: NodeBoxStyles.text(Theme.appTheme, box.label, box.depth)
        textFormat: Text.PlainText
        font: box.look.font
        color: box.look.textColor
        wrapMode: Text.Wrap
        maximumLineCount: 5
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        // Distance fields: between zoom steps the map is shown scaled, and
        // they stay sharp at any scale.
        renderType: Text.QtRendering
        // The canvas's outline reads every node, drawn or not.
        Accessible.ignored: true
    }
}

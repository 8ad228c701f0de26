import QtQuick

// Where the grid or the list scrolls: documents scrolled up vanish at its
// top edge rather than passing over the toolbar and the header, which they
// would otherwise cover and take the clicks of. The edge lies `overhang`
// above the view, in the toolbar's empty lower margin, so that a lifted
// document in the first row keeps its outline and shadow whole. Its
// content places the view `overhang` down from its top.
Item {
    readonly property real overhang: 14

    y: -overhang
    width: parent.width
    height: parent.height + overhang
    clip: true
}

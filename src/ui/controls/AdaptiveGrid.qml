import QtQuick
import Quillory

// A lazily built grid with as many columns of at least `minimum` width as
// fit with `spacing` (at least one); the row's width is shared among them up
// to `maximum`.
GridView {
    id: grid

    property real minimum: 200
    property real maximum: Infinity
    property real spacing: 16
    property real availableWidth: parent ? parent.width : 0

    readonly property int columns: Toolkit.adaptiveColumnCount(availableWidth, minimum, spacing)
    readonly property real columnWidth: Toolkit.adaptiveColumnWidth(availableWidth, minimum,
                                                                     maximum, spacing)

    // Every cell carries one spacing to its right, the last one too; the
    // view is that much wider than the row so the last column still fits.
    width: availableWidth + spacing
    cellWidth: columnWidth + spacing
    boundsBehavior: Flickable.StopAtBounds
}

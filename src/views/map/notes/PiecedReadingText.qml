import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// Reading text that may be long: laid out a piece at a time, only near the
// part the page shows (viewHeight from viewTop, in this item's coordinates);
// the other pieces hold the height they showed or an estimate of it.
Column {
    id: root

    property alias text: pieces.text
    property font font
    property real lineSpacing: 0
    property color color: Theme.ink
    property real viewTop: 0
    property real viewHeight: 0
    // Pieces above the visible part changed their height by delta.
    signal shifted(real delta)

    spacing: lineSpacing

    TextPieces {
        id: pieces
        width: root.width
        font: root.font
        lineSpacing: root.lineSpacing
        viewTop: root.viewTop
        viewHeight: root.viewHeight
        onShifted: delta => root.shifted(delta)
    }

    Repeater {
        model: pieces
        delegate: Item {
            id: piece
            required property int index
            required property string pieceText
            required property real pieceHeight
            required property bool shown
            width: root.width
            height: reading.item ? reading.height : pieceHeight

            Loader {
                id: reading
                active: piece.shown
                width: piece.width
                sourceComponent: NotesReadingText {
                    objectName: "readingText"
                    width: piece.width
                    text: piece.pieceText
                    font: root.font
                    lineSpacing: root.lineSpacing
                    color: root.color
                    onHeightChanged: pieces.setMeasuredHeight(piece.index, height)
                    Component.onCompleted: pieces.setMeasuredHeight(piece.index, height)
                }
            }
        }
    }
}

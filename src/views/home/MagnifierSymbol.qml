import QtQuick
import Quillory

// A magnifying glass, stroked in `color`.
PaintedSymbol {
    kind: PaintedSymbol.Magnifier
    color: "black"
    implicitWidth: 11
    implicitHeight: 11
}

import QtQuick
import Quillory

// A triangle inscribed in the item, pointing up.
PaintedSymbol {
    kind: PaintedSymbol.Triangle
    color: Theme.yellow
}

import QtQuick
import Quillory

// A rectangle with continuous corners of `radius` (square at 0), filled
// and/or stroked. The stroke is centred on the outline, so half of it lies
// outside the item.
BoxShape {
    radius: Theme.radius
    continuousCorners: true
}

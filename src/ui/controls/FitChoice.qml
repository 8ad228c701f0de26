import QtQuick
import Quillory

// Shows the first of `alternatives` whose natural width fits the width
// offered, else the last. Only the shown one exists (with its shortcuts):
// each is measured once, by building it and dropping it again before
// anything else runs.
Item {
    id: root

    property list<Component> alternatives
    readonly property int shownIndex: d.shown
    readonly property Item shownItem: loader.item as Item

    implicitWidth: root.shownItem ? root.shownItem.implicitWidth : 0
    implicitHeight: root.shownItem ? root.shownItem.implicitHeight : 0

    QtObject {
        id: d
        property int shown: -1
        property var widths: []

        function choose() {
            const widths = d.widths
            for (let i = 0; i < root.alternatives.length; ++i) {
                if (widths[i] === undefined) {
                    loader.sourceComponent = root.alternatives[i]
                    widths[i] = loader.item ? loader.item.implicitWidth : 0
                }
                if (widths[i] <= root.width)
                    break
            }
            d.widths = widths
            const pick = Toolkit.fitIndex(widths, root.width, root.alternatives.length)
            d.shown = pick
            loader.sourceComponent = pick >= 0 ? root.alternatives[pick] : null
        }
    }

    Loader {
        id: loader
        height: parent.height
    }

    // Measured once the surrounding views are complete: an item built while
    // they are still being created has no size yet.
    onWidthChanged: Qt.callLater(d.choose)
    onAlternativesChanged: {
        d.widths = []
        Qt.callLater(d.choose)
    }
}

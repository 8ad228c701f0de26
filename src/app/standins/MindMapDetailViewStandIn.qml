import QtQuick
import Quillory

// Holds the map screen's place: the document it shows and its callbacks.
StandInScreen {
    id: map

    property string mapId
    property string initialTab: "map"
    property bool addingNote: false

    signal back
    signal addIdea

    name: "Map " + initialTab
    detail: mapId
    actions: ["Back", "Add Recording"]
    onAction: index => index === 0 ? map.back() : map.addIdea()
}

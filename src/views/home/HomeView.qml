import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The home screen: the header, a rule, the toolbar row and the documents as
// a grid of cards or a list of rows (or the empty state), with the file
// dialog, the drop target, the card menu and the rename and delete dialogs
// over it. It acts on the rest of the application only through its four
// signals.
Item {
    id: home

    readonly property HomeViewModel viewModel: vm
    readonly property Item documents: content.item as Item

    // The root view shows the document's map screen.
    signal open(string id)
    // The root view starts a recording for a new document.
    signal newRecording
    // The root view opens the dialog for a typed note.
    signal newNote
    // The root view shows the settings panel.
    signal openSettings

    property int dialogFade: 150

    // Opens a state by name, to look at it: "menu", "rename", "delete",
    // "select" or "drop".
    function showPart(part) {
        const ids = vm.maps.ids();
        // Shown at once, so a screenshot finds the dialog in place.
        dialogFade = 0;
        if (ids.length === 0)
            return;
        if (part === "menu" || part === "rename" || part === "delete")
            vm.openMenuAtPoint(ids[0], Qt.point(32, 200), Qt.point(120, 90));
        if (part === "rename" || part === "delete")
            vm.dismissMenu();
        if (part === "rename")
            vm.startRename();
        if (part === "delete")
            vm.askDelete();
        if (part === "select") {
            vm.beginSelecting();
            for (const id of ids.slice(0, 3))
                vm.tapCard(id);
        }
        if (part === "drop")
            vm.dropTargeted = true;
    }

    HomeViewModel {
        id: vm
        store: MindMapStore
        onOpenRequested: id => home.open(id)
        onSettingsRequested: home.openSettings()
    }

    FontMetrics {
        id: titleMetrics
        font: Theme.font(17, Font.Bold)
    }
    FontMetrics {
        id: metaMetrics
        font: Theme.font(12, Font.Normal)
    }
    FontMetrics {
        id: statusMetrics
        font: Theme.font(11, Font.Bold)
    }

    HomeHeader {
        id: header
        width: parent.width
        viewModel: vm
        onNewNote: home.newNote()
        onNewRecording: home.newRecording()
    }
    BoxShape {
        id: rule
        y: header.height
        width: parent.width
        height: HomeStyle.look(Theme.appTheme).ruleHeight
        fillColor: Theme.line
    }
    HomeToolbar {
        id: toolbar
        y: rule.y + rule.height
        width: parent.width
        viewModel: vm
    }

    Loader {
        id: content
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sourceComponent: vm.liveCount === 0 ? emptyComponent : vm.layout === HomeLayout.Grid ? gridComponent : listComponent
    }

    Component {
        id: emptyComponent
        EmptyState {
            onNewRecording: home.newRecording()
            onNewNote: home.newNote()
        }
    }
    Component {
        id: gridComponent
        // The loader sizes this wrapper; the grid keeps its own inset width.
        Item {
            SoftShadow {
                id: cardShadow
                viewWidth: gridView.columnWidth
                viewHeight: gridView.cardHeight
                stroke: HomeStyle.look(Theme.appTheme).cardStroke
            }
            ScrollClip {
                id: gridClip
                AdaptiveGrid {
                    id: gridView
                    objectName: "documentGrid"
                    readonly property real cardHeight: 110 + HomeStyle.look(Theme.appTheme).ruleHeight + textHeight
                    readonly property real textHeight: HomeStyle.cardTextHeight(titleMetrics.height, metaMetrics.height, statusMetrics.height)
                    x: 32
                    y: gridClip.overhang
                    height: gridClip.height - gridClip.overhang
                    // Rows scrolled into the strip above still show there.
                    displayMarginBeginning: gridClip.overhang
                    availableWidth: home.width - 64
                    minimum: 240
                    maximum: 340
                    spacing: 20
                    cellHeight: cardHeight + spacing
                    topMargin: 4
                    bottomMargin: 32 - spacing
                    model: vm.maps
                    // Cells scrolled or filtered out are kept for the ones
                    // coming in, rather than made anew for each.
                    reuseItems: true
                    // One stop of the Tab order; the arrow keys move
                    // inside it.
                    activeFocusOnTab: true
                    delegate: HomeCell {
                        current: GridView.isCurrentItem
                        width: gridView.columnWidth
                        height: gridView.cardHeight
                        viewModel: vm
                        screen: home
                        inGrid: true
                        cardTextHeight: gridView.textHeight
                        shadow: cardShadow
                    }
                }
            }
        }
    }
    Component {
        id: listComponent
        Item {
            SoftShadow {
                id: rowShadow
                viewWidth: listView.width
                viewHeight: 50
                stroke: HomeStyle.look(Theme.appTheme).rowStroke
            }
            ScrollClip {
                id: listClip
                ListView {
                    id: listView
                    objectName: "documentList"
                    x: 32
                    y: listClip.overhang
                    width: home.width - 64
                    height: listClip.height - listClip.overhang
                    displayMarginBeginning: listClip.overhang
                    spacing: 10
                    topMargin: 4
                    bottomMargin: 32
                    boundsBehavior: Flickable.StopAtBounds
                    model: vm.maps
                    reuseItems: true
                    activeFocusOnTab: true
                    delegate: HomeCell {
                        current: ListView.isCurrentItem
                        width: listView.width
                        height: 50
                        viewModel: vm
                        screen: home
                        inGrid: false
                        shadow: rowShadow
                    }
                }
            }
        }
    }

    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: drag => {
            drag.accepted = drag.hasUrls;
            vm.dropTargeted = drag.hasUrls;
        }
        onExited: vm.dropTargeted = false
        onDropped: drop => {
            vm.dropTargeted = false;
            if (vm.importDropped(drop.urls))
                drop.acceptProposedAction();
            else
                drop.accepted = false;
        }
    }
    BoxShape {
        objectName: "dropHighlight"
        readonly property var look: HomeStyle.look(Theme.appTheme)
        visible: vm.dropTargeted
        width: home.width
        height: home.height
        radius: look.radius
        strokeColor: Theme.blue
        strokeWidth: look.dropStroke
    }

    // Loaded by path rather than by type, so that neither its objects nor
    // the dialog types it uses are built before one of them opens.
    Loader {
        objectName: "homePopups"
        anchors.fill: parent
        active: vm.popupsWanted
        Component.onCompleted: setSource(Qt.resolvedUrl("HomePopups.qml"), {
                "viewModel": vm,
                "screen": home
            })
    }
}

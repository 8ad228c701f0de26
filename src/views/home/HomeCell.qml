import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// One document of the grid or the list: its card or row as a button, with
// the selection box, the selected outline, the right-click catcher, the
// More button and hover tracking laid over it.
Item {
    id: cell

    required property HomeViewModel viewModel
    // The screen, whose coordinates the menu points are measured in.
    required property Item screen
    required property bool inGrid
    required property int position
    required property string documentId
    required property string shownTitle
    required property string accessibleName
    required property var coverColor
    required property var coverColorModern
    required property string dateText
    required property string recordingsText
    required property string statusText
    required property string statusTone
    required property var miniMapBars
    required property bool selected
    property real cardTextHeight: 92
    // The soft shadow shared by the cells of the grid or the list.
    property SoftShadow shadow: null
    // The view's current cell: the one the keyboard is on.
    property bool current: false

    readonly property var swatch: Theme.coverSwatch(coverColor, coverColorModern, position)
    readonly property var look: HomeStyle.look(Theme.appTheme)
    readonly property bool selecting: viewModel.selecting
    // The keyboard is on the cell or on its More button.
    readonly property bool keyboardHere: Window.activeFocusItem !== null && (Window.activeFocusItem === cell || Window.activeFocusItem === moreLoader.item)
    readonly property bool showsMore: !selecting && (viewModel.hoveredCard === documentId || (viewModel.menuOpen && viewModel.menuMapId === documentId) || keyboardHere)

    // Opens the card menu below the More button, as a click on it does.
    function openMenu() {
        const more = moreLoader.item as Item;
        if (!more)
            return;
        const frame = more.mapToItem(cell.screen, 0, 0, more.width, more.height);
        cell.viewModel.openMenuBelowButton(cell.documentId, frame);
    }

    objectName: "cell:" + documentId
    // Within the view, which takes the focus as a whole: the arrow keys
    // move it from cell to cell.
    focus: current
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: HomeTexts.cardDetails(dateText, recordingsText, statusText)
    Accessible.onPressAction: {
        if (cell.enabled)
            cell.viewModel.tapCard(cell.documentId);
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            cell.viewModel.tapCard(cell.documentId);
        } else if (Popups.isMenuKey(event.key, event.modifiers) && !cell.selecting) {
            event.accepted = true;
            cell.openMenu();
        }
    }

    FocusMark {
        controlRadius: cell.look.radius
    }

    Loader {
        id: label
        anchors.fill: parent
        sourceComponent: cell.inGrid ? cardComponent : rowComponent
    }
    Component {
        id: cardComponent
        MapCard {
            hovering: hover.hovered
            title: cell.shownTitle
            dateText: cell.dateText
            recordingsText: cell.recordingsText
            statusText: cell.statusText
            statusTone: cell.statusTone
            bars: cell.miniMapBars
            swatch: cell.swatch
            textHeight: cell.cardTextHeight
            shadow: cell.shadow
        }
    }
    Component {
        id: rowComponent
        MapRow {
            hovering: hover.hovered
            title: cell.shownTitle
            dateText: cell.dateText
            recordingsText: cell.recordingsText
            statusText: cell.statusText
            statusTone: cell.statusTone
            swatch: cell.swatch
            selecting: cell.selecting
            shadow: cell.shadow
        }
    }

    // The cell button: a click opens the document, or toggles it in
    // selection mode.
    MouseArea {
        objectName: "cellButton"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.viewModel.tapCard(cell.documentId)
    }

    // The selection box, the selected outline and the More button are made
    // only while they show: a screenful of cells would otherwise build them
    // all for the first frame.
    Loader {
        active: cell.selecting
        x: cell.inGrid ? 10 : 28
        y: cell.inGrid ? 10 : (cell.height - height) / 2
        sourceComponent: SelectionBox {
            selected: cell.selected
        }
    }

    Loader {
        active: cell.selected
        sourceComponent: BoxShape {
            width: cell.width
            height: cell.height
            radius: cell.look.radius
            strokeColor: Theme.blue
            strokeWidth: cell.look.selectedStroke
        }
    }

    RightClickCatcher {
        anchors.fill: parent
        enabled: !cell.selecting
        onRightClick: point => {
            const origin = cell.mapToItem(cell.screen, 0, 0);
            cell.viewModel.openMenuAtPoint(cell.documentId, origin, point);
        }
    }

    Loader {
        id: moreLoader
        active: cell.showsMore
        x: cell.width - 10 - width
        y: cell.inGrid ? 10 : (cell.height - height) / 2
        sourceComponent: MoreButton {
            id: more
            objectName: "moreButton"
            onClicked: cell.openMenu()
        }
    }

    HoverHandler {
        id: hover
        onHoveredChanged: cell.viewModel.trackHover(cell.documentId, hovered)
    }
}

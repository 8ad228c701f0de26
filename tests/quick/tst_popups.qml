import QtQuick
import QtTest
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The popup menu, the right-click catcher, the dialog frame and the rename
// and delete dialogs, driven by mouse and keys.
TestCase {
    id: testCase
    name: "Popups"
    when: windowShown
    width: 600
    height: 400
    // TestCase hides itself; the components under test take input only
    // while shown.
    visible: true

    property var log: []

    Component {
        id: menuComponent
        PopupMenuLayer {
            width: 600
            height: 400
            items: [
                PopupMenuItem {
                    title: "Open"
                    action: () => testCase.log.push("open")
                },
                PopupMenuItem {
                    title: "Rename\u2026"
                    action: () => testCase.log.push("rename")
                },
                PopupMenuItem {
                    title: "Mask Title"
                    action: () => testCase.log.push("mask")
                },
                PopupMenuItem {
                    title: "Delete\u2026"
                    destructive: true
                    action: () => testCase.log.push("delete")
                }
            ]
            onDismiss: testCase.log.push("dismiss")
        }
    }

    // As a screen holds its menu: in a loader that it switches off when the
    // menu is dismissed, which removes the items before their action runs.
    Component {
        id: loadedMenuComponent
        Loader {
            id: menuLoader
            width: 600
            height: 400
            sourceComponent: PopupMenuLayer {
                point: Qt.point(100, 50)
                items: [
                    PopupMenuItem {
                        id: renameItem
                        title: "Rename\u2026"
                        action: () => testCase.log.push("rename " + renameItem.title)
                    },
                    PopupMenuItem {
                        title: "Mask Title"
                    }
                ]
                onDismiss: {
                    testCase.log.push("dismiss")
                    menuLoader.active = false
                }
            }
        }
    }

    Component {
        id: catcherComponent
        Item {
            width: 300
            height: 200
            property alias behind: behind
            property alias catcher: catcher
            MouseArea {
                id: behind
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                property int clicks: 0
                onClicked: clicks += 1
            }
            RightClickCatcher {
                id: catcher
                x: 50
                y: 20
                width: 200
                height: 100
                property var points: []
                onRightClick: point => points.push(point)
            }
        }
    }

    Component {
        id: dialogComponent
        Item {
            width: 600
            height: 400
            property alias behind: behind
            property alias dialog: dialog
            MouseArea {
                id: behind
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                property int presses: 0
                onPressed: presses += 1
            }
            BauhausDialog {
                id: dialog
                anchors.fill: parent
                title: "Frame"
                maxWidth: 440
                Item {
                    width: 10
                    height: 40
                }
            }
        }
    }

    Component {
        id: renameComponent
        RenameDialog {
            width: 600
            height: 400
            originalTitle: "Weekly planning"
            position: 9
            onRename: title => testCase.log.push("rename:" + title)
            onCancel: testCase.log.push("cancel")
            onPickColor: index => testCase.log.push("pick:" + index)
        }
    }

    Component {
        id: deleteComponent
        DeleteDialog {
            width: 600
            height: 400
            title: "Weekly planning"
            onDeleteConfirmed: testCase.log.push("delete")
            onCancel: testCase.log.push("cancel")
        }
    }

    function init() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
        log = []
    }
    function cleanupTestCase() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }

    // Made and laid out: positioners place their children at the next
    // polish, before the frame that a user would click on.
    function make(component, properties) {
        const object = createTemporaryObject(component, testCase, properties || {})
        waitForRendering(object)
        return object
    }

    function cellsOf(grid) {
        const cells = []
        for (let i = 0; i < grid.children.length; ++i) {
            if (grid.children[i].selected !== undefined)
                cells.push(grid.children[i])
        }
        return cells
    }

    function collect(item, name, out) {
        if (item.objectName === name)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            collect(item.children[i], name, out)
        return out
    }

    function test_menuPlacement_data() {
        return [
            {tag: "inside", point: Qt.point(100, 50), x: 100, y: 50},
            {tag: "near the bottom of 400", point: Qt.point(100, 390), x: 100, y: 232},
            {tag: "50 from the right edge", point: Qt.point(550, 50), x: 400, y: 50}
        ]
    }
    function test_menuPlacement(data) {
        const layer = make(menuComponent, {point: data.point})
        compare(layer.menu.x, data.x)
        compare(layer.menu.y, data.y)
        compare(layer.menu.width, 190)
        compare(layer.menu.height, 155)
    }

    function test_choiceDismissesBeforeItsAction() {
        const layer = make(menuComponent, {point: Qt.point(100, 50)})
        const rows = collect(layer.menu, "menuRow", [])
        compare(rows.length, 4)
        mouseClick(rows[1])
        compare(log, ["dismiss", "rename"])
    }

    function test_actionRunsAfterTheOwnerRemovedTheMenu() {
        const loader = make(loadedMenuComponent)
        const rows = collect(loader.item.menu, "menuRow", [])
        mouseClick(rows[0])
        verify(!loader.active)
        compare(log, ["dismiss", "rename Rename\u2026"])

        loader.active = true
        waitForRendering(loader.item)
        mouseClick(collect(loader.item.menu, "menuRow", [])[1])
        compare(log, ["dismiss", "rename Rename\u2026", "dismiss"])
    }

    function test_outsideClickAndEscapeDismissWithoutAction() {
        const layer = make(menuComponent, {point: Qt.point(100, 50)})
        mouseClick(layer, 500, 350)
        compare(log, ["dismiss"])
        keyClick(Qt.Key_Escape)
        compare(log, ["dismiss", "dismiss"])
        layer.visible = false
        keyClick(Qt.Key_Escape)
        compare(log, ["dismiss", "dismiss"])
    }

    function test_fastHoverLeavesOneRowLit() {
        const layer = make(menuComponent, {point: Qt.point(100, 50)})
        const menu = layer.menu
        const rows = collect(menu, "menuRow", [])
        // Straight down across all rows in large steps, no pause between.
        for (let y = 5; y < menu.height; y += 13)
            mouseMove(menu, 60, y)
        const lit = rows.filter(row => row.color === Theme.ink || row.color === Theme.red)
        compare(lit.length, 1)
        verify(lit[0] === rows[3])
        compare(rows[3].color, Theme.red) // destructive entry: a red band
        verify(menu.hovered !== "")
        mouseMove(layer, 500, 350)
        compare(menu.hovered, "")
    }

    function test_catcherTakesSecondaryClicksOnly() {
        const holder = make(catcherComponent)
        const catcher = holder.catcher
        mouseClick(catcher, 30, 40, Qt.RightButton)
        mouseClick(catcher, 70, 10, Qt.LeftButton, Qt.ControlModifier)
        compare(catcher.points.length, 2)
        compare(catcher.points[0], Qt.point(30, 40))
        compare(catcher.points[1], Qt.point(70, 10))
        compare(holder.behind.clicks, 0)
        mouseClick(catcher, 30, 40, Qt.LeftButton)
        compare(holder.behind.clicks, 1)
        compare(catcher.points.length, 2)
        mouseDrag(catcher, 30, 40, 50, 20, Qt.LeftButton)
        compare(catcher.points.length, 2)
    }

    function test_scrimSwallowsClicks() {
        const holder = make(dialogComponent)
        for (const button of [Qt.LeftButton, Qt.RightButton])
            mouseClick(holder, 5, 5, button)
        mouseClick(holder, 5, 5, Qt.LeftButton, Qt.ControlModifier)
        compare(holder.behind.presses, 0)
        verify(holder.dialog.visible)
    }

    function test_panelWidth() {
        const holder = make(dialogComponent)
        compare(holder.dialog.panel.width, 440)
        compare(holder.dialog.panel.x, 80)
        holder.width = 400
        compare(holder.dialog.panel.width, 376)
        compare(holder.dialog.panel.x, 12)
    }

    function test_renameOpensWithTheTitleFocused() {
        const dialog = make(renameComponent)
        const field = findChild(dialog, "nameField")
        compare(field.text, "Weekly planning")
        verify(field.activeFocus)
        field.text = "  Launch plan  "
        keyClick(Qt.Key_Return)
        compare(log, ["rename:Launch plan"])
        keyClick(Qt.Key_Escape)
        compare(log, ["rename:Launch plan", "cancel"])
    }

    function test_renameDisabledForSpacesOnly() {
        const dialog = make(renameComponent)
        const field = findChild(dialog, "nameField")
        const button = findChild(dialog, "renameButton")
        field.text = "   "
        verify(!button.enabled)
        keyClick(Qt.Key_Return)
        mouseClick(button)
        compare(log, [])
        field.text = " a"
        verify(button.enabled)
        mouseClick(button)
        compare(log, ["rename:a"])
    }

    function test_withoutColourChoiceThePlainBlueMark() {
        const dialog = make(renameComponent)
        compare(dialog.frame.accent, Theme.blue)
        verify(!findChild(dialog, "accentButton").visible)
        verify(!findChild(dialog, "colorSection").visible)
    }

    function test_modernPosition9PreselectsColour2() {
        MindMapStore.appearance.appTheme = Appearance.Modern
        const dialog = make(renameComponent, {offersColors: true})
        const mark = findChild(dialog, "accentButton")
        verify(mark.visible)
        mouseClick(mark, mark.width - 2, mark.height / 2) // the chevron
        verify(dialog.showColors)
        const section = findChild(dialog, "colorSection")
        tryCompare(section, "opacity", 1)
        compare(dialog.shownColor, 2)
        compare(dialog.frame.accent, Theme.swatch(2).fill)
        const grid = findChild(dialog, "colorGrid")
        const cells = cellsOf(grid)
        compare(cells.length, 7)
        compare(cells.filter(cell => cell.selected).map(cell => cell.index), [2])
        const automatic = findChild(dialog, "automaticButton")
        mouseClick(automatic)
        compare(log, [])

        mouseClick(cells[4])
        compare(log, ["pick:4"])
        dialog.chosenColor = 4 // the caller stored it
        compare(cells.filter(cell => cell.selected).map(cell => cell.index), [4])
        mouseClick(automatic)
        compare(log, ["pick:4", "pick:undefined"])

        MindMapStore.appearance.appTheme = Appearance.Vintage
        compare(cellsOf(grid).length, 22)

        mouseClick(mark)
        verify(!dialog.showColors)
        tryCompare(section, "visible", false)
    }

    function test_deleteDialogKeys() {
        make(deleteComponent)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(log, [])
        // "Yes, Delete" has no key of its own, but Tab reaches it as it
        // reaches every control, and Space presses the focused button.
        for (let i = 0; i < 4 && log.indexOf("delete") < 0; ++i) {
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
        }
        verify(log.indexOf("delete") >= 0)
        log = []
        keyClick(Qt.Key_Escape)
        compare(log, ["cancel"])
    }

    function test_deleteDialogButtons() {
        const dialog = make(deleteComponent)
        mouseClick(findChild(dialog, "deleteButton"))
        compare(log, ["delete"])
        mouseClick(findChild(dialog, "cancelButton"))
        compare(log, ["delete", "cancel"])
    }
}

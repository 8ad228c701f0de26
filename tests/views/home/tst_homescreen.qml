pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import Quillory

// The home screen driven by mouse and keys on the shared store, whose
// processing answers at once (see HomeQuickMain.cpp). The store is shared by
// all cases, which run in the order of their names.
TestCase {
    id: testCase
    name: "HomeScreen"
    when: windowShown
    width: 1100
    height: 720
    visible: true

    Component {
        id: homeComponent
        HomeView {
            width: testCase.width
            height: testCase.height
        }
    }
    SignalSpy {
        id: openSpy
        signalName: "open"
    }
    SignalSpy {
        id: recordSpy
        signalName: "newRecording"
    }
    SignalSpy {
        id: noteSpy
        signalName: "newNote"
    }

    function makeHome() {
        const home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        for (const spy of [openSpy, recordSpy, noteSpy]) {
            spy.clear();
            spy.target = home;
        }
        return home;
    }

    // ---- the store, as its list models show it
    function rowOf(model, id) {
        for (let row = 0; row < model.count; ++row) {
            if (model.data(model.index(row, 0), DocumentListModel.DocumentIdRole) === id)
                return row;
        }
        return -1;
    }
    function field(id, role) {
        const model = MindMapStore.maps;
        const row = rowOf(model, id);
        return row < 0 ? undefined : model.data(model.index(row, 0), role);
    }
    // A document with this title, processed and idle.
    function addDocument(title) {
        const id = MindMapStore.imports.addText(title, "");
        verify(id !== undefined);
        tryVerify(() => field(id, DocumentListModel.TitleRole) === title && field(id, DocumentListModel.StateRole) === "idle" && field(id, DocumentListModel.NodeCountRole) > 0, 5000);
        return id;
    }
    function cellOf(home, id) {
        let cell = null;
        tryVerify(() => (cell = findChild(home, "cell:" + id)) !== null);
        waitForRendering(cell);
        return cell;
    }
    function menuRows(home) {
        const layer = findChild(home, "cardMenu");
        verify(layer);
        const rows = [];
        for (let i = 0; i < 4; ++i) {
            const row = findChildAt(layer.menu, "menuRow", i);
            verify(row);
            rows.push(row);
        }
        return rows;
    }
    function findChildAt(parentItem, name, index) {
        const found = [];
        const visit = item => {
            if (item.objectName === name)
                found.push(item);
            const children = item.children;
            for (let i = 0; children && i < children.length; ++i)
                visit(children[i]);
        };
        visit(parentItem);
        return found[index] || null;
    }

    function test_1_emptyState() {
        compare(MindMapStore.maps.count, 0);
        const home = makeHome();
        const record = findChild(home, "emptyRecordButton");
        verify(record);
        mouseClick(record); // the centre: the small paper circle
        mouseClick(record, 20, 70); // the red ring
        compare(recordSpy.count, 2);
        mouseClick(findChild(home, "emptyNoteButton"));
        compare(noteSpy.count, 1);
        // No "Select" chip and no layout toggle without documents.
        verify(!findChild(home, "selectButton").visible);
        compare(openSpy.count, 0);
    }

    function test_2_searchTyping() {
        const alpha = addDocument("Alpha plan");
        const beta = addDocument("Beta");
        const gamma = addDocument("Gamma plan");
        const home = makeHome();
        // Each card knows its place in the list as the search leaves it,
        // which colours a cover without a chosen colour.
        const placesFollowRows = ids => ids.every(id => {
            const cell = findChild(home, "cell:" + id);
            return cell !== null && cell.position === home.viewModel.maps.indexOf(id);
        });
        const search = findChild(home, "searchField");
        mouseClick(search);
        for (const key of "PLAN")
            keyClick(key);
        compare(home.viewModel.search, "PLAN");
        compare(home.viewModel.maps.count, 2);
        compare(home.viewModel.liveCount, 3);
        tryVerify(() => placesFollowRows([alpha, gamma]));
        const clear = findChild(home, "clearSearch");
        verify(clear.visible);
        mouseClick(clear);
        compare(search.text, "");
        verify(!clear.visible);
        compare(home.viewModel.maps.count, 3);
        tryVerify(() => placesFollowRows([alpha, beta, gamma]));
        // A click on a card opens its document.
        mouseClick(cellOf(home, alpha), 60, 40);
        compare(openSpy.count, 1);
        compare(openSpy.signalArguments[0][0], alpha);
    }

    function test_3_layoutToggleIsStored() {
        let home = makeHome();
        compare(home.viewModel.layout, HomeLayout.Grid);
        verify(findChild(home, "documentGrid"));
        mouseClick(findChild(home, "listButton"));
        compare(home.viewModel.layout, HomeLayout.List);
        tryVerify(() => findChild(home, "documentList") !== null);
        home.destroy();
        home = makeHome();
        compare(home.viewModel.layout, HomeLayout.List);
        mouseClick(findChild(home, "gridButton"));
        compare(home.viewModel.layout, HomeLayout.Grid);
    }

    function test_4_renameFromTheMenu() {
        const id = addDocument("Rename me");
        const home = makeHome();
        const cell = cellOf(home, id);
        mouseClick(cell, 30, 40, Qt.RightButton);
        verify(home.viewModel.menuOpen);
        const origin = cell.mapToItem(home, 30, 40);
        compare(home.viewModel.menuPoint, origin);
        const rows = menuRows(home);
        mouseClick(rows[1]); // Rename…
        verify(!home.viewModel.menuOpen);
        let dialog = null;
        tryVerify(() => (dialog = findChild(home, "renameDialog")) !== null);
        const name = findChild(dialog, "nameField");
        tryVerify(() => name.activeFocus);
        compare(name.text, "Rename me");
        keySequence(StandardKey.SelectAll);
        for (const key of "Renamed")
            keyClick(key);
        keyClick(Qt.Key_Return);
        compare(field(id, DocumentListModel.TitleRole), "Renamed");
        verify(field(id, DocumentListModel.TitleLockedRole));
        tryVerify(() => findChild(home, "renameDialog") === null);
    }

    function test_5_deleteFromTheMenu() {
        const id = addDocument("Delete me");
        const home = makeHome();
        const cell = cellOf(home, id);
        mouseClick(cell, 50, 20, Qt.RightButton);
        mouseClick(menuRows(home)[3]); // Delete…
        let dialog = null;
        tryVerify(() => (dialog = findChild(home, "deleteDialog")) !== null);
        tryCompare(findChild(home, "deletePresenter"), "opacity", 1);
        mouseClick(findChild(dialog, "deleteButton"));
        tryVerify(() => rowOf(MindMapStore.maps, id) === -1);
        const trash = MindMapStore.trash;
        compare(trash.data(trash.index(0, 0), DocumentListModel.DocumentIdRole), id);
        verify(trash.data(trash.index(0, 0), DocumentListModel.DeletedAtRole) !== undefined);
    }

    function test_6_selectThreeAndMask() {
        const home = makeHome();
        mouseClick(findChild(home, "selectButton"));
        verify(home.viewModel.selecting);
        const ids = [];
        for (let row = 0; row < 3; ++row) {
            const model = MindMapStore.maps;
            ids.push(model.data(model.index(row, 0), DocumentListModel.DocumentIdRole));
        }
        for (const id of ids)
            mouseClick(cellOf(home, id), 60, 60);
        compare(home.viewModel.selectedCount, 3);
        compare(openSpy.count, 0);
        mouseClick(findChild(home, "maskButton"));
        for (const id of ids)
            tryVerify(() => field(id, DocumentListModel.MaskedRole));
        keyClick(Qt.Key_Escape);
        verify(!home.viewModel.selecting);
        compare(home.viewModel.selectedCount, 0);
    }

    // The More button and the card menu are built on demand; each still
    // comes when it is asked for.
    function test_7_partsBuiltOnDemand() {
        const id = addDocument("Hover me");
        const home = makeHome();
        const cell = cellOf(home, id);
        compare(findChild(cell, "moreButton"), null);
        compare(findChild(home, "cardMenu"), null);
        mouseMove(cell, 60, 60);
        let more = null;
        tryVerify(() => (more = findChild(cell, "moreButton")) !== null);
        waitForRendering(more);
        mouseClick(more);
        verify(home.viewModel.menuOpen);
        compare(home.viewModel.menuMapId, id);
        verify(menuRows(home)[0].visible);
        keyClick(Qt.Key_Escape);
        verify(!home.viewModel.menuOpen);
    }

    function test_8_queueUpdateSurvivesColourPick() {
        const id = addDocument("Busy");
        const home = makeHome();
        const nodesBefore = field(id, DocumentListModel.NodeCountRole);
        mouseClick(cellOf(home, id), 40, 40, Qt.RightButton);
        verify(home.viewModel.menuOpen);
        // The queue builds the document again while its menu is open.
        MindMapStore.processing.enqueue(id);
        tryVerify(() => field(id, DocumentListModel.NodeCountRole) > nodesBefore, 5000);
        const nodesAfter = field(id, DocumentListModel.NodeCountRole);
        mouseClick(menuRows(home)[1]); // Rename…
        let dialog = null;
        tryVerify(() => (dialog = findChild(home, "renameDialog")) !== null);
        tryCompare(findChild(home, "renamePresenter"), "opacity", 1);
        mouseClick(findChild(dialog, "accentButton"));
        tryCompare(findChild(dialog, "colorSection"), "opacity", 1);
        const cell = findChildAt(dialog, "swatchCell", 3);
        verify(cell);
        mouseClick(cell);
        const colourRole = Theme.modern ? DocumentListModel.CoverColorModernRole : DocumentListModel.CoverColorRole;
        tryVerify(() => field(id, colourRole) === 3);
        compare(field(id, DocumentListModel.NodeCountRole), nodesAfter);
        keyClick(Qt.Key_Escape);
        // Cancel puts the starting colour back.
        tryVerify(() => field(id, colourRole) === undefined);
    }

    // Ctrl+I opens the file dialog of Import; cancelling it leaves the
    // library as it was.
    function test_9_importDialogOpensAndCancels() {
        addDocument("Before import");
        const home = makeHome();
        const count = MindMapStore.maps.count;
        home.forceActiveFocus();
        keyClick(Qt.Key_I, Qt.ControlModifier);
        verify(home.viewModel.showImporter);
        let dialog = null;
        tryVerify(() => (dialog = findChild(home, "importDialog")) !== null);
        tryVerify(() => dialog.visible);
        dialog.reject();
        tryVerify(() => !home.viewModel.showImporter);
        compare(MindMapStore.maps.count, count);
    }

    // Documents scrolled up pass under the toolbar, not over it: a click on
    // the "Select" chip selects, whatever card or row lies beneath it.
    function test_9_scrolledDocumentsStayBelowTheToolbar_data() {
        return [
            {
                tag: "grid",
                button: "gridButton",
                view: "documentGrid"
            },
            {
                tag: "list",
                button: "listButton",
                view: "documentList"
            }
        ];
    }
    function test_9_scrolledDocumentsStayBelowTheToolbar(data) {
        while (MindMapStore.maps.count < 40)
            addDocument("Filler " + MindMapStore.maps.count);
        const home = makeHome();
        mouseClick(findChild(home, data.button));
        let view = null;
        tryVerify(() => (view = findChild(home, data.view)) !== null);
        waitForRendering(view);
        const select = findChild(home, "selectButton");
        const gridTop = view.mapToItem(home, 0, 0).y;
        const chipTop = select.mapToItem(home, 0, 0).y - gridTop;
        // The second row's top 10 points above the chip's: it reaches down
        // past the chip's bottom.
        const pitch = data.tag === "grid" ? view.cellHeight : 50 + view.spacing;
        view.contentY = pitch - chipTop + 10;
        waitForRendering(view);
        mouseClick(select);
        verify(home.viewModel.selecting);
        compare(openSpy.count, 0);
        home.viewModel.endSelecting();
        mouseClick(findChild(home, "gridButton"));
    }
}

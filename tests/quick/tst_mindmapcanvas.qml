pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import Quillory

// The mind-map canvas on the 40-node fixture document: boxes where the layout
// puts them, their looks in both themes, and how the wheel, drags, the
// slider and the buttons move the view.
TestCase {
    id: testCase
    name: "MindMapCanvas"
    when: windowShown
    // Shown, so that the canvas gets pointer events.
    visible: true
    width: 1000
    height: 700

    readonly property string docId: "6B1D2C3E-4F50-4A61-8B72-93A4B5C6D7E8"

    Component {
        id: canvasComponent
        Item {
            width: testCase.width
            height: testCase.height
            property alias canvas: canvas
            property alias cover: cover
            property alias field: field
            MindMapCanvas {
                id: canvas
                anchors.fill: parent
                doc: testCase.docId
            }
            TextInput {
                id: field
                width: 50
                height: 20
            }
            // An overlay over the canvas, like a dialog's dimming layer.
            Rectangle {
                id: cover
                anchors.fill: parent
                color: "#40000000"
                visible: false
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                }
            }
        }
    }

    function init() {
        MindMapStore.appearance.appTheme = Appearance.Vintage;
        MindMapStore.appearance.vintageFont = Appearance.Torino;
    }
    function cleanupTestCase() {
        init();
    }

    function makeCanvas() {
        const host = createTemporaryObject(canvasComponent, testCase);
        verify(host);
        const controller = host.canvas.controller;
        tryVerify(() => controller.nodes.rowCount() === 40);
        return host;
    }

    // The boxes of the map layer, by node id.
    function boxes(canvas) {
        const layer = findChild(canvas, "mapLayer");
        const result = {};
        for (let i = 0; i < layer.children.length; ++i) {
            const child = layer.children[i];
            if (child.label !== undefined)
                result[child.label] = child;
        }
        return result;
    }

    function test_boxesAtTheLayoutsFrames() {
        const host = makeCanvas();
        const c = host.canvas.controller;
        const all = boxes(host.canvas);
        compare(Object.keys(all).length, 40);
        const area = findChild(host.canvas, "canvasArea");
        const layer = findChild(host.canvas, "mapLayer");
        for (const label in all) {
            const box = all[label];
            const z = c.renderZoom;
            fuzzyCompare(box.x + box.halfBorder, box.frameX * z, 1e-6);
            fuzzyCompare(box.y + box.halfBorder, box.frameY * z, 1e-6);
            fuzzyCompare(box.width - box.look.borderWidth, box.frameWidth * z, 1e-6);
            fuzzyCompare(box.height - box.look.borderWidth, box.frameHeight * z, 1e-6);
            // A layout point is shown at pan + L × scale.
            const shown = layer.mapToItem(area, box.frameX * z, box.frameY * z);
            fuzzyCompare(shown.x, c.pan.x + box.frameX * c.scale, 1e-4);
            fuzzyCompare(shown.y, c.pan.y + box.frameY * c.scale, 1e-4);
        }
        // Placed horizontally: the root at the left, centred down the area.
        const root = all["Product launch plan"];
        fuzzyCompare(c.pan.y + (root.frameY + root.frameHeight / 2) * c.scale, area.height / 2,
                     1e-6);
    }

    function test_looks_data() {
        return [
            { tag: "vintage root", modern: false, label: "Product launch plan", upper: true, radius: 0, border: 0, bar: false },
            { tag: "vintage branch", modern: false, label: "Budget", upper: false, radius: 0, border: 3, bar: false },
            { tag: "vintage deeper", modern: false, label: "12k in total", upper: false, radius: 0, border: 2, bar: true },
            { tag: "modern root", modern: true, label: "Product launch plan", upper: false, radius: 8, border: 0, bar: false },
            { tag: "modern branch", modern: true, label: "Budget", upper: false, radius: 8, border: 0, bar: false },
            { tag: "modern deeper", modern: true, label: "12k in total", upper: false, radius: 8, border: 0, bar: false }
        ];
    }
    function test_looks(data) {
        MindMapStore.appearance.appTheme = data.modern ? Appearance.Modern : Appearance.Vintage;
        const host = makeCanvas();
        const box = boxes(host.canvas)[data.label];
        verify(box);
        const text = box.children[1];
        compare(text.text, data.upper ? data.label.toUpperCase() : data.label);
        compare(box.radius, data.radius > 0 ? data.radius + box.halfBorder : 0);
        compare(box.border.width, data.border);
        compare(box.children[0].visible, data.bar);
        const swatch = Theme.branchSwatch(box.branch);
        if (box.depth === 0) {
            compare(box.color, Theme.ink);
            compare(text.color, Theme.paper);
            compare(text.font.pixelSize, 18);
        } else if (data.bar) {
            compare(box.color, Theme.paper);
            compare(box.children[0].color, swatch.fill);
            compare(text.color, Theme.ink);
            compare(text.font.pixelSize, 13);
        } else {
            compare(box.color, swatch.fill);
            compare(text.color, swatch.text);
        }
        if (data.border > 0)
            compare(box.border.color, Theme.ink);
    }

    function test_themeAndFontChangesRedraw() {
        const host = makeCanvas();
        const root = boxes(host.canvas)["Product launch plan"];
        const text = root.children[1];
        compare(text.text, "PRODUCT LAUNCH PLAN");
        const family = text.font.family;
        MindMapStore.appearance.vintageFont = Appearance.Genova;
        verify(text.font.family !== family);
        MindMapStore.appearance.appTheme = Appearance.Modern;
        compare(text.text, "Product launch plan");
        compare(root.radius, 8);
        const connectors = findChild(host.canvas, "mapLayer").children[0];
        compare(connectors.color, Theme.outline);
    }

    function test_wheel_data() {
        return [
            { tag: "pans down a notch", modifiers: Qt.NoModifier, dy: 120, scale: 1, dx: 0, moved: 14, consumed: true },
            { tag: "pans sideways", modifiers: Qt.NoModifier, dy: 0, dxDelta: -240, scale: 1, dx: -28, moved: 0, consumed: true },
            { tag: "Ctrl zooms in", modifiers: Qt.ControlModifier, dy: 120, scale: 1.1, consumed: true },
            { tag: "Alt zooms out", modifiers: Qt.AltModifier, dy: -240, scale: 1 / 1.21, consumed: true },
            // Alt+wheel as X11 delivers it: turned into a horizontal step.
            { tag: "Alt zooms on the horizontal axis", modifiers: Qt.AltModifier, dy: 0, dxDelta: 120, scale: 1.1, consumed: true },
            { tag: "Ctrl zooms on the horizontal axis", modifiers: Qt.ControlModifier, dy: 0, dxDelta: -120, scale: 1 / 1.1, consumed: true },
            { tag: "text being edited", modifiers: Qt.ControlModifier, dy: 120, scale: 1, dx: 0, moved: 0, editing: true, consumed: false },
            { tag: "settings shown", modifiers: Qt.NoModifier, dy: 120, scale: 1, dx: 0, moved: 0, settings: true, consumed: false },
            { tag: "covered by an overlay", modifiers: Qt.ControlModifier, dy: 120, scale: 1, dx: 0, moved: 0, covered: true, consumed: false },
            { tag: "pointer never over the canvas", modifiers: Qt.ControlModifier, dy: 120, scale: 1, dx: 0, moved: 0, noHover: true, consumed: false }
        ];
    }
    function test_wheel(data) {
        const host = makeCanvas();
        const c = host.canvas.controller;
        const area = findChild(host.canvas, "canvasArea");
        const start = Qt.point(c.pan.x, c.pan.y); // a copy, not the live value
        const anchor = Qt.point(400, 300);
        if (!data.noHover)
            mouseMove(area, anchor.x, anchor.y);
        if (data.editing)
            host.field.forceActiveFocus();
        if (data.settings)
            host.canvas.settingsShown = true;
        if (data.covered)
            host.cover.visible = true;
        mouseWheel(area, anchor.x, anchor.y, data.dxDelta || 0, data.dy, Qt.NoButton,
                   data.modifiers);
        fuzzyCompare(c.scale, data.scale, 1e-9);
        if (data.scale !== 1) {
            // The layout point under the pointer stays under it.
            const under = Qt.point((anchor.x - start.x) / 1, (anchor.y - start.y) / 1);
            fuzzyCompare(c.pan.x + under.x * c.scale, anchor.x, 1e-6);
            fuzzyCompare(c.pan.y + under.y * c.scale, anchor.y, 1e-6);
        } else {
            fuzzyCompare(c.pan.x, start.x + data.dx, 1e-9);
            fuzzyCompare(c.pan.y, start.y + data.moved, 1e-9);
        }
    }

    function test_drag() {
        const host = makeCanvas();
        const c = host.canvas.controller;
        const area = findChild(host.canvas, "canvasArea");
        const start = Qt.point(c.pan.x, c.pan.y); // a copy, not the live value
        mousePress(area, 300, 300);
        mouseMove(area, 301, 300);
        // Under 2 points: not a drag yet.
        compare(c.pan, start);
        mouseMove(area, 340, 330);
        mouseRelease(area, 340, 330);
        compare(c.pan, Qt.point(start.x + 40, start.y + 30));
        compare(c.scale, 1);

        // An overlay takes the drag.
        host.cover.visible = true;
        mousePress(area, 300, 300);
        mouseMove(area, 400, 400);
        mouseRelease(area, 400, 400);
        compare(c.pan, Qt.point(start.x + 40, start.y + 30));
    }

    function test_buttonsAndSlider() {
        const host = makeCanvas();
        const c = host.canvas.controller;
        mouseClick(findChild(host.canvas, "zoomInButton"));
        compare(c.scale, 1.25);
        compare(c.percentText, "125%");
        mouseClick(findChild(host.canvas, "zoomOutButton"));
        mouseClick(findChild(host.canvas, "zoomOutButton"));
        compare(c.percentText, "80%");
        mouseClick(findChild(host.canvas, "percentButton"));
        compare(c.scale, 1);

        const track = findChild(host.canvas, "zoomSliderTrack");
        mouseClick(track, track.width / 2, 0);
        compare(c.scale, 3);
        mouseClick(track, track.width / 2, track.height - 1);
        compare(c.scale, 0.25);
        mouseClick(findChild(host.canvas, "zoomSliderPlus"));
        fuzzyCompare(c.scale, 0.3, 1e-9);
        // The thumb follows the zoom.
        const slider = findChild(host.canvas, "zoomSlider");
        tryCompare(slider.model, "zoom", c.scale);
        const thumb = findChild(host.canvas, "zoomSliderThumb");
        fuzzyCompare(thumb.y, track.height - slider.model.thumbOffset - 9, 1e-9);

        // Fit: the whole map, centred across.
        mouseClick(findChild(host.canvas, "fitButton"));
        const w = c.layoutSize.width;
        const h = c.layoutSize.height;
        const f = Math.min(host.width / w, host.height / h);
        const fitted = f > 1 ? 1 : Math.max(f, 0.25);
        fuzzyCompare(c.scale, fitted, 1e-9);
        fuzzyCompare(c.pan.x, (host.width - w * fitted) / 2, 1e-9);
        // The animation ends where the state is.
        tryCompare(c, "shownScale", c.scale);
        tryVerify(() => Math.abs(c.shownPan.x - c.pan.x) < 1e-9);
    }

    function test_renderZoomFollowsAfterThePause() {
        const host = makeCanvas();
        const c = host.canvas.controller;
        const root = boxes(host.canvas)["Product launch plan"];
        c.zoomIn();
        compare(c.renderZoom, 1);
        compare(root.width, root.frameWidth);
        tryCompare(c, "renderZoom", 1.25);
        fuzzyCompare(root.width, root.frameWidth * 1.25, 1e-9);
        compare(findChild(host.canvas, "mapLayer").scale, 1);
    }

    function test_orientationIsStored() {
        const host = makeCanvas();
        const c = host.canvas.controller;
        compare(c.orientation, 0);
        mouseClick(findChild(host.canvas, "orientationVertical"));
        compare(c.orientation, 1);
        tryCompare(c, "pan", Qt.point(0, 0));
        // A new canvas starts with the stored choice.
        const second = makeCanvas();
        compare(second.canvas.controller.orientation, 1);
        mouseClick(findChild(second.canvas, "orientationHorizontal"));
        compare(second.canvas.controller.orientation, 0);
        const third = makeCanvas();
        compare(third.canvas.controller.orientation, 0);
    }
}

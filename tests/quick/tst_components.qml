import QtQuick
import QtTest
import Quillory

// Sizes and looks of the themed components in both themes.
TestCase {
    id: testCase
    name: "Components"
    when: windowShown
    width: 600
    height: 400

    Component {
        id: buttonComponent
        BlockButton {
            text: "Done"
        }
    }
    Component {
        id: markComponent
        BauhausMark {
            size: 26
        }
    }
    Component {
        id: fitComponent
        FitChoice {
            width: 120
            height: 40
            alternatives: [
                Component {
                    BlockButton {
                        text: "A long wide label"
                    }
                },
                Component {
                    BlockButton {
                        text: "Short"
                    }
                }
            ]
        }
    }

    Component {
        id: cardComponent
        ThemeCard {
            width: 100
            height: 60
        }
    }
    Component {
        id: gridComponent
        Item {
            width: 500
            height: 100
            property alias grid: grid
            AdaptiveGrid {
                id: grid
                minimum: 150
                maximum: 200
                spacing: 10
                model: 4
                delegate: Item {}
            }
        }
    }

    // In a window of its own: hidden bars are told by their visibility.
    Component {
        id: miniMapComponent
        Window {
            width: 240
            height: 80
            visible: true
            property alias map: map
            MiniMap {
                id: map
                width: 200
            }
        }
    }

    function init() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }
    function cleanupTestCase() {
        MindMapStore.appearance.appTheme = Appearance.Vintage
    }

    function test_vintageButton() {
        const button = createTemporaryObject(buttonComponent, testCase)
        compare(button.contentItem.text, "DONE")
        compare(button.leftPadding, 18)
        compare(button.rightPadding, 18)
        compare(button.topPadding, 11)
        compare(button.bottomPadding, 11)
        compare(button.implicitWidth, button.contentItem.implicitWidth + 36)
        compare(button.implicitHeight, button.contentItem.implicitHeight + 22)
        fuzzyCompare(button.contentItem.font.letterSpacing, 1.2, 0.02)
        compare(button.contentItem.font.pixelSize, 14)
        // The pressed look (down follows the mouse press).
        button.down = true
        compare(button.transform[0].x, 2)
        compare(button.transform[0].y, 2)
        compare(button.opacity, 1)
        button.down = false
        compare(button.transform[0].x, 0)
    }

    function test_modernButton() {
        MindMapStore.appearance.appTheme = Appearance.Modern
        const button = createTemporaryObject(buttonComponent, testCase)
        compare(button.contentItem.text, "Done")
        compare(button.leftPadding, 14)
        compare(button.topPadding, 8)
        compare(button.implicitWidth, button.contentItem.implicitWidth + 28)
        compare(button.contentItem.font.pixelSize, 13)
        button.down = true
        compare(button.opacity, 0.7)
        compare(button.transform[0].x, 0)
        button.down = false
        compare(button.opacity, 1)
    }

    function test_buttonFollowsTheTheme() {
        const button = createTemporaryObject(buttonComponent, testCase)
        compare(button.contentItem.text, "DONE")
        MindMapStore.appearance.appTheme = Appearance.Modern
        compare(button.contentItem.text, "Done")
        compare(button.leftPadding, 14)
    }

    function test_stretchedButtonPadding() {
        const button = createTemporaryObject(buttonComponent, testCase, {stretch: true})
        compare(button.leftPadding, 8)
    }

    function test_modernHitAreaLeavesTheCorners() {
        MindMapStore.appearance.appTheme = Appearance.Modern
        const button = createTemporaryObject(buttonComponent, testCase)
        verify(!button.contains(Qt.point(0.5, 0.5)))
        verify(button.contains(Qt.point(button.width / 2, button.height / 2)))
        MindMapStore.appearance.appTheme = Appearance.Vintage
        verify(button.contains(Qt.point(0.5, 0.5)))
    }

    function test_markSize() {
        const mark = createTemporaryObject(markComponent, testCase)
        compare(mark.implicitWidth, 86)
        compare(mark.implicitHeight, 26)
    }

    function test_cardBorders() {
        const card = createTemporaryObject(cardComponent, testCase, {lineWidth: 3.9})
        compare(card.borderWidth, 3.9)
        MindMapStore.appearance.appTheme = Appearance.Modern
        compare(card.borderWidth, 1)
        card.lineWidth = 4
        compare(card.borderWidth, 2)
    }

    function test_fitChoiceShowsTheFirstThatFits() {
        const fit = createTemporaryObject(fitComponent, testCase)
        tryVerify(() => fit.shownItem !== null)
        compare(fit.shownIndex, 1)
        compare(fit.shownItem.text, "Short")
        fit.width = 400
        tryCompare(fit, "shownIndex", 0)
        fit.width = 10
        tryCompare(fit, "shownIndex", 1)
    }

    function test_adaptiveGridColumns() {
        const holder = createTemporaryObject(gridComponent, testCase)
        compare(holder.grid.columns, 3) // (500 + 10) / (150 + 10)
        compare(holder.grid.columnWidth, 160) // (500 - 20) / 3
        holder.width = 100
        compare(holder.grid.columns, 1)
        compare(holder.grid.columnWidth, 150)
        holder.width = 300
        compare(holder.grid.columns, 1)
        compare(holder.grid.columnWidth, 200) // the row's share, but no wider than 200
    }

    function test_swatchFunctionsFollowTheTheme() {
        compare(Theme.swatch(22).fill, Qt.rgba(204 / 255, 30 / 255, 81 / 255, 1))
        compare(Theme.swatch(-1).fill, Theme.swatch(21).fill)
        MindMapStore.appearance.appTheme = Appearance.Modern
        compare(Theme.swatchCount, 7)
        compare(Theme.swatch(9).fill, Theme.swatch(2).fill)
    }

    // The widths of the bars a preview shows, from the top.
    function shownBars(map) {
        const column = map.children[1]
        const bars = []
        for (let i = 0; i < column.children.length; ++i) {
            const child = column.children[i]
            if (child.fillColor !== undefined && child.visible)
                bars.push(child.width)
        }
        return bars
    }

    function test_miniMapShowsTheBarsItIsGiven_data() {
        return [
            { tag: "no branches", bars: [], height: 0 },
            { tag: "two", bars: [30, 44], height: 17 },
            { tag: "five", bars: [30, 44, 114, 58, 30], height: 50 }
        ]
    }
    function test_miniMapShowsTheBarsItIsGiven(data) {
        const map = createTemporaryObject(miniMapComponent, testCase).map
        map.bars = data.bars
        compare(shownBars(map), data.bars)
        // The column the bars stand in is as high as they are.
        tryCompare(map.children[1], "height", data.height)
        // Handed another document's bars, as a reused card is.
        map.bars = [72]
        compare(shownBars(map), [72])
        tryCompare(map.children[1], "height", 6)
    }
}

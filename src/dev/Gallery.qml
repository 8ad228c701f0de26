import QtQuick
import QtQuick.Layouts
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// A developer's screen (--screen gallery): every font style and every themed
// component of the active theme on one page, to look at by eye.
Rectangle {
    id: gallery

    color: Theme.paper

    // What to show opened once loaded (--screen gallery:PART): "menu",
    // "rename", "colors" (rename with its colour section) or "delete".
    property string shownPart: ""
    onShownPartChanged: {
        if (shownPart === "menu")
            openMenu(Qt.point(fixtureCard.width / 2, fixtureCard.height / 2))
        else if (shownPart === "rename" || shownPart === "colors")
            openRename(shownPart === "colors")
        else if (shownPart === "delete")
            deleteLoader.active = true
    }

    function openMenu(point) {
        menuLoader.point = fixtureCard.mapToItem(gallery, point.x, point.y)
        menuLoader.active = true
    }
    function openRename(withColors) {
        fixture.startColor = fixture.chosenColor
        renameLoader.showColors = withColors
        renameLoader.active = true
    }
    function pickColor(index) {
        if (fixture.documentId !== "")
            MindMapStore.setCoverColor(fixture.documentId, index)
        else if (Theme.modern)
            fixture.standInColorModern = index
        else
            fixture.standInColor = index
    }

    // The document the menu and dialogs act on: the store's first one, or a
    // stand-in when the store is empty (the gallery then changes only the
    // stand-in).
    QtObject {
        id: fixture
        property var document: null
        property string standInTitle: "Weekly planning"
        property var standInColor
        property var standInColorModern
        property var startColor
        readonly property string documentId: document ? document.documentId : ""
        readonly property string title: document ? document.title : standInTitle
        readonly property int position: document ? 0 : 9
        readonly property var chosenColor: {
            if (document)
                return Theme.modern ? document.coverColorModern : document.coverColor
            return Theme.modern ? standInColorModern : standInColor
        }
    }
    Repeater {
        model: MindMapStore.maps
        delegate: Item {
            required property int index
            required property string documentId
            required property string title
            required property var coverColor
            required property var coverColorModern
            Component.onCompleted: {
                if (index === 0)
                    fixture.document = this
            }
        }
    }

    component Caption: Text {
        font: Theme.font(11, Font.Bold)
        color: Theme.muted
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 28

        // Header and font styles.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 430
            spacing: 10

            RowLayout {
                spacing: 12
                BauhausMark {
                    size: 26
                }
                Text {
                    text: "Quillory"
                    font: Theme.font(26, Font.Bold)
                    color: Theme.ink
                }
                Item {
                    Layout.fillWidth: true
                }
                BlockButton {
                    text: "Vintage"
                    fill: Theme.modern ? Theme.paper : Theme.ink
                    textColor: Theme.modern ? Theme.ink : Theme.paper
                    onClicked: MindMapStore.appearance.appTheme = Appearance.Vintage
                }
                BlockButton {
                    text: "Modern"
                    fill: Theme.modern ? Theme.ink : Theme.paper
                    textColor: Theme.modern ? Theme.paper : Theme.ink
                    onClicked: MindMapStore.appearance.appTheme = Appearance.Modern
                }
            }

            Caption {
                text: "Font styles · 17 regular · 13 bold"
            }
            Repeater {
                model: 15
                delegate: RowLayout {
                    id: fontRow
                    required property int index
                    spacing: 10
                    Text {
                        Layout.preferredWidth: 210
                        text: Theme.fontStyleName(fontRow.index)
                        font: Theme.themeFont(fontRow.index, 17, Font.Normal)
                        color: fontRow.index === Theme.fontStyle ? Theme.blue : Theme.ink
                        elide: Text.ElideRight
                    }
                    Text {
                        text: "Quick brown fox 0123"
                        font: Theme.themeFont(fontRow.index, 13, Font.Bold)
                        color: Theme.muted
                    }
                }
            }
        }

        // Colours, surfaces and toolkit pieces.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 10

            Caption {
                text: "Named colours"
            }
            Row {
                spacing: 6
                Repeater {
                    model: [Theme.ink, Theme.paper, Theme.muted, Theme.line, Theme.outline,
                        Theme.yellow, Theme.blue, Theme.red, Theme.scrim, Theme.grey(0.5)]
                    delegate: Rectangle {
                        required property color modelData
                        width: 34
                        height: 26
                        color: modelData
                        border.color: Theme.outline
                        border.width: 1
                    }
                }
            }

            Caption {
                text: "Cover swatches (" + Theme.swatchCount + ") · branches"
            }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: Theme.swatchCount
                    delegate: Rectangle {
                        id: swatchCell
                        required property int index
                        readonly property var swatch: Theme.swatch(index)
                        width: 40
                        height: 30
                        color: swatch.fill
                        Text {
                            anchors.centerIn: parent
                            text: swatchCell.index
                            font: Theme.font(12, Font.Bold)
                            color: parent.swatch.text
                        }
                    }
                }
                Item {
                    width: 12
                    height: 30
                }
                Repeater {
                    model: 6
                    delegate: Rectangle {
                        id: branchCell
                        required property int index
                        readonly property var swatch: Theme.branchSwatch(index)
                        width: 40
                        height: 30
                        color: swatch.fill
                        Text {
                            anchors.centerIn: parent
                            text: "B" + branchCell.index
                            font: Theme.font(12, Font.Bold)
                            color: parent.swatch.text
                        }
                    }
                }
            }

            Caption {
                text: "Cards · line width 3, 4, blue border · shape 22 × 22"
            }
            Row {
                spacing: 16
                ThemeCard {
                    width: 150
                    height: 64
                    fill: Theme.yellow
                    lineWidth: 3
                    Rectangle {
                        // Shows the clip in the modern theme.
                        width: 40
                        height: 40
                        color: Theme.red
                    }
                    Text {
                        x: 48
                        y: 10
                        text: "Card"
                        font: Theme.font(15, Font.Bold)
                        color: Theme.ink
                    }
                }
                ThemeCard {
                    width: 150
                    height: 64
                    lineWidth: 4
                    Text {
                        anchors.centerIn: parent
                        text: "Line width 4"
                        font: Theme.font(13, Font.Normal)
                        color: Theme.ink
                    }
                }
                ThemeCard {
                    width: 150
                    height: 64
                    border: Theme.blue
                    lineWidth: 3
                    Text {
                        anchors.centerIn: parent
                        text: "Blue border"
                        font: Theme.font(13, Font.Normal)
                        color: Theme.blue
                    }
                }
                ThemeShape {
                    width: 22
                    height: 22
                    radius: 10
                    fillColor: Theme.blue
                }
            }

            Caption {
                text: "Panel with shadow · block buttons"
            }
            PanelShadow {
                Layout.preferredWidth: 470
                Layout.preferredHeight: 150
                offset: 6
                ThemeCard {
                    anchors.fill: parent
                    lineWidth: 3
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 12
                        Text {
                            text: "Rename Quillory"
                            font: Theme.font(17, Font.Bold)
                            color: Theme.ink
                        }
                        RowLayout {
                            spacing: 10
                            BlockButton {
                                text: "Cancel"
                            }
                            BlockButton {
                                text: "Rename"
                                fill: Theme.blue
                                textColor: Theme.paper
                            }
                            BlockButton {
                                text: "Yes, Delete"
                                fill: Theme.red
                                textColor: Theme.paper
                            }
                            BlockButton {
                                text: "Done"
                                fill: Theme.yellow
                            }
                        }
                        BlockButton {
                            text: "Stretched"
                            stretch: true
                            fill: Theme.paper
                        }
                    }
                }
            }

            Caption {
                text: "Toolkit · disclosure · choice by fit · adaptive grid"
            }
            RowLayout {
                spacing: 20
                DisclosureRow {
                    Layout.preferredWidth: 150
                    Layout.alignment: Qt.AlignTop
                    label: "Details"
                    expanded: true
                    Text {
                        text: "Shown while open"
                        font: Theme.font(12, Font.Normal)
                        color: Theme.muted
                    }
                }
                FitChoice {
                    Layout.preferredWidth: 120
                    Layout.preferredHeight: 40
                    Layout.alignment: Qt.AlignTop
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
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 70
                    Layout.alignment: Qt.AlignTop
                    AdaptiveGrid {
                        id: swatchGrid
                        height: parent.height
                        minimum: 48
                        maximum: 80
                        spacing: 6
                        cellHeight: 36
                        model: 8
                        interactive: false
                        delegate: Rectangle {
                            required property int index
                            width: swatchGrid.columnWidth
                            height: 30
                            color: Theme.swatch(index).fill
                        }
                    }
                }
            }

            Caption {
                text: "Popups · right-click or Control-click the document"
            }
            RowLayout {
                spacing: 12
                ThemeCard {
                    id: fixtureCard
                    Layout.preferredWidth: 220
                    Layout.preferredHeight: 56
                    fill: Theme.swatch(Popups.shownColorIndex(fixture.chosenColor,
                                                              fixture.position,
                                                              Theme.swatchCount)).fill
                    lineWidth: 2
                    Text {
                        anchors.fill: parent
                        anchors.margins: 12
                        verticalAlignment: Text.AlignVCenter
                        text: fixture.title
                        font: Theme.font(15, Font.Bold)
                        color: Theme.swatch(Popups.shownColorIndex(fixture.chosenColor,
                                                                   fixture.position,
                                                                   Theme.swatchCount)).text
                        elide: Text.ElideRight
                    }
                    RightClickCatcher {
                        anchors.fill: parent
                        onRightClick: point => gallery.openMenu(point)
                    }
                }
                BlockButton {
                    text: "Rename"
                    onClicked: gallery.openRename(false)
                }
                BlockButton {
                    text: "Delete"
                    onClicked: deleteLoader.active = true
                }
            }
        }
    }

    Loader {
        id: menuLoader
        property point point
        anchors.fill: parent
        active: false
        sourceComponent: PopupMenuLayer {
            point: menuLoader.point
            items: [
                PopupMenuItem {
                    title: "Open"
                },
                PopupMenuItem {
                    title: "Rename\u2026"
                    action: () => gallery.openRename(false)
                },
                PopupMenuItem {
                    title: "Mask Title"
                },
                PopupMenuItem {
                    title: "Delete\u2026"
                    destructive: true
                    action: () => deleteLoader.active = true
                }
            ]
            onDismiss: menuLoader.active = false
        }
    }

    Loader {
        id: renameLoader
        property bool showColors: false
        anchors.fill: parent
        active: false
        sourceComponent: RenameDialog {
            originalTitle: fixture.title
            position: fixture.position
            chosenColor: fixture.chosenColor
            offersColors: true
            showColors: renameLoader.showColors
            onPickColor: index => gallery.pickColor(index)
            onRename: title => {
                if (fixture.documentId !== "")
                    MindMapStore.rename(fixture.documentId, title)
                else
                    fixture.standInTitle = title
                renameLoader.active = false
            }
            onCancel: {
                gallery.pickColor(fixture.startColor)
                renameLoader.active = false
            }
        }
    }

    Loader {
        id: deleteLoader
        anchors.fill: parent
        active: false
        sourceComponent: DeleteDialog {
            title: fixture.title
            // The gallery only shows the question; nothing goes to the Trash.
            onDeleteConfirmed: deleteLoader.active = false
            onCancel: deleteLoader.active = false
        }
    }
}

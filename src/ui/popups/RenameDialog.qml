pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// Asks for a document's new title and, when `offersColors` is set, lets the
// user pick its cover colour (pickColor with an index, or with undefined for
// the automatic colour). It changes nothing itself: the caller stores the
// choices, passes the stored index back as `chosenColor` and removes the
// dialog after rename or cancel.
Item {
    id: root

    property string originalTitle
    property int position
    // The palette index stored for the current theme; undefined: automatic.
    property var chosenColor
    property bool offersColors: false
    property alias text: field.text
    property bool showColors: false
    readonly property int shownColor: Popups.shownColorIndex(chosenColor, position,
                                                             Theme.swatchCount)
    readonly property bool automaticEnabled: Popups.hasChosenColor(chosenColor)
    readonly property bool renameEnabled: Popups.canRename(text)
    readonly property var look: Popups.look(Theme.appTheme)
    readonly property alias frame: frame

    signal pickColor(var index)
    signal rename(string title)
    signal cancel

    function submit() {
        const title = Popups.submittedTitle(text)
        if (title !== undefined)
            root.rename(title)
    }

    Component.onCompleted: {
        text = originalTitle
        field.forceActiveFocus()
    }

    BauhausDialog {
        id: frame
        anchors.fill: parent
        title: Popups.renameTitle
        accent: root.offersColors ? Theme.swatch(root.shownColor).fill : Theme.blue
        accentTappable: root.offersColors
        accentHelp: Popups.changeCoverColour
        maxWidth: 440
        onAccentTap: root.showColors = !root.showColors

        // The colour section; it fades in and out with the mark's toggle.
        Item {
            id: section
            objectName: "colorSection"
            visible: root.offersColors && (root.showColors || opacity > 0)
            opacity: root.showColors ? 1 : 0
            width: sectionColumn.width + 24
            height: sectionColumn.height + 24

            Behavior on opacity {
                EaseOutAnimation {
                    duration: 150
                }
            }

            ThemeClip {
                anchors.fill: parent

                Column {
                    id: sectionColumn
                    x: 12
                    y: 12
                    spacing: 10

                    Item {
                        width: grid.width
                        height: Math.max(header.height, automaticButton.height)

                        Text {
                            id: header
                            readonly property font base: Theme.font(11, Font.Bold)
                            anchors.verticalCenter: parent.verticalCenter
                            text: Popups.label(Theme.appTheme, Popups.coverColour)
                            font.family: base.family
                            font.styleName: base.styleName
                            font.weight: base.weight
                            font.pixelSize: base.pixelSize
                            font.letterSpacing: root.look.titleTracking
                            color: Theme.ink
                        }

                        // Its tooltip shows while it is disabled too.
                        Item {
                            id: automaticButton
                            objectName: "automaticButton"
                            Accessible.role: Accessible.Button
                            Accessible.name: Popups.automatic
                            Accessible.description: Popups.automaticHelp
                            Accessible.onPressAction: if (root.automaticEnabled) root.pickColor(undefined)
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: automaticText.implicitWidth
                            height: automaticText.implicitHeight

                            HoverHandler {
                                id: automaticHover
                            }
                            ToolTip.visible: automaticHover.hovered
                            ToolTip.text: Popups.automaticHelp
                            ToolTip.delay: 500

                            Text {
                                id: automaticText
                                text: Popups.automatic
                                font: Theme.font(11, Font.Bold)
                                color: root.automaticEnabled ? Theme.blue : Theme.muted
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: root.automaticEnabled
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.pickColor(undefined)
                            }
                        }
                    }

                    Grid {
                        id: grid
                        objectName: "colorGrid"
                        columns: 11
                        spacing: 8
                        // All eleven columns wide however few colours there are.
                        width: 11 * 28 + 10 * 8

                        Repeater {
                            model: Theme.swatchCount
                            delegate: SwatchCell {
                                required property int modelData
                                index: modelData
                                selected: modelData === root.shownColor
                                onClicked: root.pickColor(modelData)
                            }
                        }
                    }
                }
            }

            ThemeShape {
                anchors.fill: parent
                radius: root.look.sectionRadius
                strokeColor: Theme.line
                strokeWidth: root.look.sectionStrokeWidth
            }
        }

        ThemeCard {
            width: frame.contentWidth
            height: field.implicitHeight
            fill: Qt.rgba(1, 1, 1, 0.5)
            lineWidth: 2
            // The field keeps its padding from the corners.
            clipsContent: false

            TextField {
                id: field
                objectName: "nameField"
                anchors.fill: parent
                leftPadding: 10
                rightPadding: 10
                topPadding: 9
                bottomPadding: 9
                background: null
                placeholderText: Popups.namePlaceholder
                Accessible.name: placeholderText
                placeholderTextColor: Theme.muted
                color: Theme.ink
                selectionColor: Theme.blue
                selectedTextColor: Theme.paper
                font: Theme.font(16, Font.Medium)
                cursorDelegate: Rectangle {
                    width: 2
                    color: Theme.blue
                    visible: field.activeFocus
                }
                onAccepted: root.submit()
            }
        }

        Item {
            width: frame.contentWidth
            height: buttons.height

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 12

                BlockButton {
                    objectName: "cancelButton"
                    text: Popups.cancel
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: root.cancel()
                }
                BlockButton {
                    objectName: "renameButton"
                    text: Popups.rename
                    fill: Theme.blue
                    textColor: Theme.paper
                    enabled: root.renameEnabled
                    onClicked: root.submit()
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: root.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: KeyLayer.owns && root.renameEnabled
        onActivated: root.submit()
    }
}

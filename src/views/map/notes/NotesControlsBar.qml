import QtQuick
import QtQuick.Controls.Basic
import Quillory

// Above the notes page: the centred / full-width toggle and the text-size
// controls (smaller, slider, larger, the percentage that resets on a double
// click), with their shortcuts while the bar is shown.
Item {
    id: root

    property var notes
    readonly property var look: notes.look(Theme.appTheme)

    implicitHeight: Math.max(toggle.height, sizeControls.height) + 20

    Item {
        id: toggle
        objectName: "widthToggle"
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        width: pair.width
        height: pair.height

        ThemeClip {
            anchors.fill: parent
            radius: root.look.toggleRadius

            Row {
                id: pair

                WidthToggleButton {
                    objectName: "centeredButton"
                    text: root.notes.centeredLabel
                    selected: NotesSettings.centered
                    look: root.look
                    symbol: Component {
                        AlignCenterSymbol {}
                    }
                    onClicked: NotesSettings.centered = true
                }
                WidthToggleButton {
                    objectName: "fullWidthButton"
                    text: root.notes.fullWidthLabel
                    selected: !NotesSettings.centered
                    look: root.look
                    symbol: Component {
                        ArrowLeftRightSymbol {}
                    }
                    onClicked: NotesSettings.centered = false
                }
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: root.look.toggleRadius
            strokeColor: Theme.outline
            strokeWidth: root.look.toggleOutlineWidth
        }
    }

    Row {
        id: sizeControls
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        TextSizeButton {
            objectName: "smallerButton"
            width: 18
            size: 11
            help: root.notes.smallerHelp
            onClicked: NotesSettings.smaller()
        }

        TextSizeSlider {
            objectName: "sizeSlider"
            anchors.verticalCenter: parent.verticalCenter
            width: 150
            help: root.notes.sliderHelp
        }

        TextSizeButton {
            objectName: "largerButton"
            width: 22
            size: 18
            help: root.notes.largerHelp
            onClicked: NotesSettings.larger()
        }

        Text {
            objectName: "percentLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            horizontalAlignment: Text.AlignRight
            text: NotesSettings.percentText
            font: Theme.font(11, Font.Bold)
            color: Theme.muted

            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: root.notes.percentHelp
            Accessible.onPressAction: NotesSettings.reset()

            HoverHandler {
                id: percentHover
            }
            ToolTip.visible: percentHover.hovered
            ToolTip.text: root.notes.percentHelp
            ToolTip.delay: 500

            TapHandler {
                onDoubleTapped: NotesSettings.reset()
            }
        }
    }

    Shortcut {
        sequences: Toolkit.zoomOutKeys
        enabled: KeyLayer.owns
        onActivated: NotesSettings.smaller()
    }
    Shortcut {
        sequences: Toolkit.zoomInKeys
        enabled: KeyLayer.owns
        onActivated: NotesSettings.larger()
    }
}

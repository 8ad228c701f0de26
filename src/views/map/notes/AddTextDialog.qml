import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The modal panel in which the user types or pastes a note: the first
// material of a new document (mapTitle undefined) or an addition to one.
// It only edits the text: Add and Cancel report to the host, which removes
// the dialog. Clicks outside the panel are swallowed.
Item {
    id: root

    property var mapTitle: undefined
    signal add(string text)
    signal cancel

    readonly property var look: Popups.look(Theme.appTheme)

    Accessible.role: Accessible.Dialog
    // An addition is named by what it does: its title holds the
    // document's, which a masked document keeps from a reader.
    Accessible.name: root.mapTitle === undefined ? dialog.title : dialog.addLabel
    Accessible.description: dialog.description

    AddTextDialogModel {
        id: dialog
        mapTitle: root.mapTitle
        document: editor.textDocument
    }

    function tryAdd() {
        if (!dialog.isBlank)
            root.add(dialog.text())
    }

    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: Theme.scrim

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            // Hover stops here too: nothing under the cover lights up.
            hoverEnabled: true
        }
    }

    PanelShadow {
        id: panel
        objectName: "addTextPanel"
        anchors.centerIn: parent
        width: Popups.dialogPanelWidth(600, root.width)
        height: column.implicitHeight
        offset: 6

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: root.look.panelLineWidth
            // Only the divider reaches the sides, away from the corners.
            clipsContent: false

            Column {
                id: column
                width: panel.width

                Item {
                    width: parent.width
                    height: header.height + 28

                    Row {
                        id: header
                        x: 18
                        y: 14
                        spacing: 10

                        Rectangle {
                            width: 14
                            height: 14
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.blue
                        }
                        Text {
                            objectName: "dialogTitle"
                            readonly property font base: Theme.font(13, Font.Bold)
                            width: Math.min(implicitWidth, column.width - 36 - 24)
                            anchors.verticalCenter: parent.verticalCenter
                            text: Popups.label(Theme.appTheme, dialog.title)
                            font.family: base.family
                            font.styleName: base.styleName
                            font.weight: base.weight
                            font.pixelSize: base.pixelSize
                            font.letterSpacing: root.look.titleTracking
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: root.look.dividerHeight
                    color: Theme.line
                }

                Column {
                    x: 18
                    width: parent.width - 36
                    topPadding: 18
                    bottomPadding: 18
                    spacing: 12

                    Text {
                        width: parent.width
                        text: dialog.description
                        font: Theme.font(12, Font.Normal)
                        color: Theme.ink
                        wrapMode: Text.Wrap
                    }

                    ThemeCard {
                        width: parent.width
                        height: 260
                        fill: Qt.rgba(1, 1, 1, 0.5)
                        lineWidth: 2
                        // The text keeps its padding from the corners.
                        clipsContent: false

                        Flickable {
                            id: editorScroller
                            anchors.fill: parent
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds

                            TextArea.flickable: TextArea {
                                id: editor
                                objectName: "noteEditor"
                                padding: 8
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                font: Theme.font(14, Font.Normal)
                                color: Theme.ink
                                selectionColor: Theme.blue
                                selectedTextColor: Theme.paper
                                background: null
                                Keys.onEscapePressed: root.cancel()
                                Accessible.name: dialog.placeholder
                            }
                        }

                        Text {
                            objectName: "editorPlaceholder"
                            // The editor carries it as its name.
                            Accessible.ignored: true
                            visible: dialog.showsPlaceholder
                            x: 13
                            y: 8
                            text: dialog.placeholder
                            font: Theme.font(14, Font.Normal)
                            color: Theme.muted
                        }
                    }

                    Item {
                        width: parent.width
                        height: buttons.height

                        Row {
                            id: buttons
                            width: parent.width
                            spacing: 12

                            BlockButton {
                                id: pasteButton
                                objectName: "pasteButton"
                                text: dialog.pasteLabel
                                fill: Theme.paper
                                textColor: Theme.ink
                                focusPolicy: Qt.TabFocus
                                ToolTip.visible: hovered
                                ToolTip.text: dialog.pasteHelp
                                ToolTip.delay: 500
                                onClicked: {
                                    editor.text = dialog.textWithPaste()
                                    editor.cursorPosition = editor.length
                                }
                            }
                            Text {
                                objectName: "wordCount"
                                anchors.verticalCenter: parent.verticalCenter
                                text: dialog.wordCountText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                font: Theme.font(12, Font.Normal)
                                color: Theme.muted
                            }
                        }

                        Row {
                            anchors.right: parent.right
                            spacing: 12

                            BlockButton {
                                objectName: "cancelButton"
                                text: dialog.cancelLabel
                                fill: Theme.paper
                                textColor: Theme.ink
                                focusPolicy: Qt.TabFocus
                                onClicked: root.cancel()
                            }
                            BlockButton {
                                objectName: "addButton"
                                text: dialog.addLabel
                                fill: Theme.blue
                                textColor: Theme.paper
                                focusPolicy: Qt.TabFocus
                                enabled: !dialog.isBlank
                                onClicked: root.tryAdd()
                            }
                        }
                    }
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
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: KeyLayer.owns && !dialog.isBlank
        onActivated: root.tryAdd()
    }

    Component.onCompleted: editor.forceActiveFocus()
}

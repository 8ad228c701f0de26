import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The application's modal dialog frame: a scrim over the whole area that
// swallows clicks, and a centred panel with a header (the accent mark and
// the title), a divider and the content. It never closes itself: the
// content's buttons report to the caller, who removes the dialog.
Item {
    id: dialog

    property string title
    property color accent: Theme.blue
    // The mark is a button that emits accentTap (with accentHelp as its
    // tooltip) only when this is set.
    property bool accentTappable: false
    property string accentHelp
    property real maxWidth: 440
    // What a reader says after the title: the dialog's question.
    property string description
    default property alias content: body.data
    readonly property alias panel: panel
    readonly property real contentWidth: body.width
    readonly property var look: Popups.look(Theme.appTheme)

    signal accentTap

    Accessible.role: Accessible.Dialog
    Accessible.name: title
    Accessible.description: description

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
        anchors.centerIn: parent
        width: Popups.dialogPanelWidth(dialog.maxWidth, dialog.width)
        height: column.implicitHeight
        offset: 6

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: dialog.look.panelLineWidth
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
                            visible: !dialog.accentTappable
                            width: 14
                            height: 14
                            anchors.verticalCenter: parent.verticalCenter
                            color: dialog.accent
                        }

                        Item {
                            id: markButton
                            objectName: "accentButton"
                            visible: dialog.accentTappable
                            Accessible.role: Accessible.Button
                            Accessible.name: dialog.accentHelp
                            Accessible.onPressAction: if (markButton.enabled) dialog.accentTap()
                            activeFocusOnTab: visible
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                    event.accepted = true;
                                    dialog.accentTap();
                                }
                            }
                            FocusMark {
                                controlRadius: dialog.look.markRadius
                            }
                            width: markRow.width
                            height: markRow.height
                            anchors.verticalCenter: parent.verticalCenter

                            Row {
                                id: markRow
                                spacing: 4

                                ThemeShape {
                                    width: 18
                                    height: 18
                                    radius: dialog.look.markRadius
                                    fillColor: dialog.accent
                                    strokeColor: Theme.outline
                                    strokeWidth: dialog.look.markStrokeWidth
                                }
                                ChevronDownSymbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: Theme.ink
                                }
                            }

                            HoverHandler {
                                id: markHover
                            }
                            ToolTip.visible: markHover.hovered && dialog.accentHelp !== ""
                            ToolTip.text: dialog.accentHelp
                            ToolTip.delay: 500

                            // The whole label takes clicks, the gap included.
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: dialog.accentTap()
                            }
                        }

                        Text {
                            readonly property font base: Theme.font(13, Font.Bold)
                            readonly property real room: column.width - 36 - 10
                                                         - (dialog.accentTappable ? markButton.width : 14)
                            width: Math.min(implicitWidth, room)
                            anchors.verticalCenter: parent.verticalCenter
                            text: Popups.label(Theme.appTheme, dialog.title)
                            // Read as written, not in the vintage theme's capitals.
                            Accessible.role: Accessible.Heading
                            Accessible.name: dialog.title
                            font.family: base.family
                            font.styleName: base.styleName
                            font.weight: base.weight
                            font.pixelSize: base.pixelSize
                            font.letterSpacing: dialog.look.titleTracking
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: dialog.look.dividerHeight
                    color: Theme.line
                }

                Column {
                    id: body
                    x: 18
                    width: parent.width - 36
                    topPadding: 18
                    bottomPadding: 18
                    spacing: 16
                }
            }
        }
    }
}

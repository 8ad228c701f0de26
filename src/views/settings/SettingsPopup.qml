import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillory

// The settings panel over the main window: a dim backdrop and a card with
// the title bar and the scrolling column of sections. Close, Escape, a
// click on the backdrop and an update that comes to need its prompt emit
// close(); a click inside the card never does.
Item {
    id: popup

    // The window's content is narrower than the compact-layout width.
    property bool narrow: false
    readonly property var look: SettingsPanel.look(Theme.appTheme)
    readonly property alias view: view

    signal close

    // Keeps the column scrolled to its end (the Trash and the footer).
    property bool showsEnd: false

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        color: Theme.scrim

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            // Hover stops here too: nothing under the cover lights up.
            hoverEnabled: true
            onClicked: popup.close()
        }
    }

    PanelShadow {
        id: card
        objectName: "settingsCard"
        anchors.centerIn: parent
        width: SettingsPanel.cardWidth(popup.width)
        height: column.implicitHeight
        offset: 6

        ThemeCard {
            anchors.fill: parent
            fill: Theme.paper
            lineWidth: popup.look.cardLineWidth

            // Clicks inside the card stay in it.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            Column {
                id: column
                width: card.width

                Item {
                    width: parent.width
                    height: closeButton.height + 24

                    Row {
                        x: 18
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10

                        BauhausMark {
                            size: 14
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        SettingsLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: SettingsPanel.label(Theme.appTheme, SettingsPanel.settingsTitle)
                            size: 13
                            weight: Font.Bold
                            tracking: popup.look.headingTracking
                        }
                    }

                    T.AbstractButton {
                        id: closeButton
                        objectName: "closeButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30
                        onClicked: popup.close()
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: SettingsPanel.closeHelp
                        Accessible.name: SettingsPanel.closeHelp

                        FocusMark {}

                        background: ThemeCard {
                            fill: Theme.paper
                            lineWidth: 2
                        }
                        contentItem: SettingsLabel {
                            Accessible.ignored: true
                            text: SettingsPanel.closeLabel
                            size: 15
                            weight: Font.Bold
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: popup.look.sectionRuleHeight
                    color: Theme.line
                }

                Flickable {
                    id: scroller
                    objectName: "settingsScroller"
                    width: parent.width
                    height: SettingsPanel.scrollHeight(view.implicitHeight, popup.height)
                    contentWidth: width
                    contentHeight: view.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    Binding on contentY {
                        when: popup.showsEnd
                        value: Math.max(0, scroller.contentHeight - scroller.height)
                    }

                    SettingsView {
                        id: view
                        width: scroller.width
                        narrow: popup.narrow
                        onClosePanel: popup.close()
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        // The Trash confirmation, a layer of its own, answers Escape itself
        // while it shows.
        enabled: KeyLayer.owns
        onActivated: popup.close()
    }
}

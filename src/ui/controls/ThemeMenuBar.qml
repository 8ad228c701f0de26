import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import Quillory

// The window's menu bar in the theme's paper and ink, with a rule below.
MenuBar {
    id: bar

    // A menu closed with Escape hands the keyboard back to the window, so
    // that its title does not stay lit as the bar's current one.
    property Item focusBefore: null

    Accessible.role: Accessible.MenuBar

    delegate: MenuBarItem {
        id: barItem
        font: Theme.font(13, Font.Medium)
        Accessible.role: Accessible.MenuItem
        Accessible.name: Toolkit.withoutMnemonic(barItem.text)
        readonly property bool lit: barItem.highlighted && (barItem.hovered || barItem.activeFocus || (barItem.menu !== null && barItem.menu.visible))
        Connections {
            target: barItem.menu
            function onAboutToShow() {
                const focused = barItem.Window.activeFocusItem;
                if (focused !== null && !(focused instanceof MenuBarItem))
                    bar.focusBefore = focused;
            }
            function onClosed() {
                Qt.callLater(() => {
                    // Not while the title is pressed: that click closes the
                    // menu itself.
                    if (barItem.highlighted && !barItem.pressed && !barItem.menu.visible)
                        Toolkit.settleMenuBar(bar);
                    if (!barItem.activeFocus)
                        return;
                    if (bar.focusBefore !== null)
                        bar.focusBefore.forceActiveFocus();
                    else
                        barItem.focus = false;
                });
            }
        }
        // IconLabel draws the title's mnemonic ("&File") as the style does.
        contentItem: IconLabel {
            objectName: "menuTitle"
            mirrored: barItem.mirrored
            alignment: Qt.AlignLeft | Qt.AlignVCenter
            text: barItem.text
            font: barItem.font
            color: barItem.lit ? Theme.paper : Theme.ink
        }
        background: Rectangle {
            implicitHeight: 28
            color: barItem.lit ? Theme.ink : "transparent"
        }
    }
    background: Rectangle {
        implicitHeight: 28
        color: Theme.paper
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.line
        }
    }
}

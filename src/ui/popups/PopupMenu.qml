pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The menu panel: one row per entry in the theme's card style; the row under
// the pointer, or the one the arrow keys moved to, is inverted. Choosing an
// entry dismisses the menu, then runs the entry.
PanelShadow {
    id: menu

    property list<PopupMenuItem> items
    readonly property string hovered: menuState.hovered
    readonly property var look: Popups.look(Theme.appTheme)

    signal dismiss

    // Moves the keyboard to the row the key leads to; false for a key that
    // moves nothing.
    function moveByKey(key) {
        let current = -1;
        for (let i = 0; i < items.length; ++i) {
            if (items[i].uuid === menuState.hovered)
                current = i;
        }
        const next = Popups.menuRowAfterKey(items.length, current, key);
        if (next < 0)
            return false;
        const entry = rows.itemAt(next) as Column;
        if (entry)
            entry.row.forceActiveFocus(Qt.TabFocusReason);
        return true;
    }

    width: Popups.menuWidth
    height: Popups.menuHeight(items.length)
    Accessible.role: Accessible.PopupMenu
    offset: 4

    PopupMenuState {
        id: menuState
        onDismissRequested: menu.dismiss()
    }

    ThemeCard {
        anchors.fill: parent
        fill: Theme.paper
        lineWidth: menu.look.panelLineWidth

        Column {
            width: menu.width

            Repeater {
                id: rows
                model: menu.items
                delegate: Column {
                    id: entry

                    required property PopupMenuItem modelData
                    required property int index
                    readonly property bool hovered: menuState.hovered === modelData.uuid
                    readonly property var colors: Popups.menuRowColors(Theme.appTheme,
                                                                       modelData.destructive,
                                                                       hovered)

                    readonly property alias row: row
                    width: menu.width

                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: Theme.ink
                        opacity: 0.15
                    }

                    Rectangle {
                        id: row
                        objectName: "menuRow"
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: entry.modelData.title
                        Accessible.onPressAction: menuState.choose(entry.modelData)
                        activeFocusOnTab: true
                        // The keyboard's row is the lit one; a menu opened
                        // with the pointer lights nothing until a key moves.
                        onActiveFocusChanged: {
                            if (activeFocus && KeyLayer.keyboardFocus)
                                menuState.enter(entry.modelData.uuid);
                        }
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                                event.accepted = true;
                                menuState.choose(entry.modelData);
                            } else {
                                event.accepted = menu.moveByKey(event.key);
                            }
                        }
                        width: parent.width
                        height: Popups.menuRowHeight
                        color: entry.colors.background

                        Row {
                            x: 14
                            width: parent.width - 28
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10

                            Rectangle {
                                width: 8
                                height: 8
                                anchors.verticalCenter: parent.verticalCenter
                                color: entry.colors.marker
                            }
                            Text {
                                readonly property font base: Theme.font(13, Font.Bold)
                                width: parent.width - 18
                                anchors.verticalCenter: parent.verticalCenter
                                text: Popups.label(Theme.appTheme, entry.modelData.title)
                                font.family: base.family
                                font.styleName: base.styleName
                                font.weight: base.weight
                                font.pixelSize: base.pixelSize
                                font.letterSpacing: menu.look.menuTracking
                                color: entry.colors.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onContainsMouseChanged: {
                                if (containsMouse)
                                    menuState.enter(entry.modelData.uuid)
                                else
                                    menuState.leave(entry.modelData.uuid)
                            }
                            onClicked: menuState.choose(entry.modelData)
                        }
                    }
                }
            }
        }
    }
}

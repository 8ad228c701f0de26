pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The menu panel: one row per entry in the theme's card style; the row under
// the pointer is inverted. Choosing an entry dismisses the menu, then runs
// the entry.
PanelShadow {
    id: menu

    property list<PopupMenuItem> items
    readonly property string hovered: menuState.hovered
    readonly property var look: Popups.look(Theme.appTheme)

    signal dismiss

    width: Popups.menuWidth
    height: Popups.menuHeight(items.length)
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
                model: menu.items
                delegate: Column {
                    id: entry

                    required property PopupMenuItem modelData
                    required property int index
                    readonly property bool hovered: menuState.hovered === modelData.uuid
                    readonly property var colors: Popups.menuRowColors(Theme.appTheme,
                                                                       modelData.destructive,
                                                                       hovered)

                    width: menu.width

                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: Theme.ink
                        opacity: 0.15
                    }

                    Rectangle {
                        objectName: "menuRow"
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: entry.modelData.title
                        Accessible.onPressAction: menuState.choose(entry.modelData)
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

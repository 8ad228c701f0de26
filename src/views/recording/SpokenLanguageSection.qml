pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quillory

// The spoken language: a pull-down labelled with the stored choice, and the
// caption under it.
Column {
    id: root

    required property SpokenLanguageChoice choice

    spacing: 5
    Component.onCompleted: choice.load()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Item {
            id: button
            objectName: "languageMenuButton"
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: root.choice.label
            Accessible.description: root.choice.texts.languageTooltip
            Accessible.onPressAction: if (root.choice.enabled) menu.popup(button, 0, button.height + 2)
            activeFocusOnTab: root.choice.enabled
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space || event.key === Qt.Key_Down) {
                    event.accepted = true;
                    menu.popup(button, 0, button.height + 2);
                }
            }
            FocusMark {}
            width: label.implicitWidth + 20
            height: label.implicitHeight + 12
            opacity: root.choice.enabled ? 1 : 0.5

            ThemeCard {
                anchors.fill: parent
                fill: Theme.paper
                lineWidth: 1.5
            }
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 6
                RecordingSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "globe"
                    size: 12
                    color: Theme.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.choice.label
                    font: Theme.font(12, Font.Bold)
                    color: Theme.ink
                }
                ChevronDownSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    lineWidth: 1.8
                    color: Theme.ink
                }
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                enabled: root.choice.enabled
                onClicked: menu.popup(button, 0, button.height + 2)
                ToolTip.visible: containsMouse && !menu.visible
                ToolTip.delay: 500
                ToolTip.text: root.choice.texts.languageTooltip
            }

            Menu {
                id: menu
                objectName: "languageMenu"
                MenuItem {
                    text: root.choice.texts.thisComputersLanguage
                    onTriggered: root.choice.choose("")
                }
                MenuSeparator {}
                Instantiator {
                    model: root.choice.languages
                    delegate: MenuItem {
                        id: language
                        required property var modelData
                        text: language.modelData.name
                        onTriggered: root.choice.choose(language.modelData.id)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index + 2, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }

        Text {
            objectName: "languageCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 420)
            text: root.choice.texts.languageCaption
            font: Theme.font(11, Font.Normal)
            color: Theme.muted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

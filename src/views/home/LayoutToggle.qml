pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The grid and list buttons side by side; the chosen one is blue.
Item {
    id: root

    required property HomeViewModel viewModel
    readonly property var look: HomeStyle.look(Theme.appTheme)

    implicitWidth: 60
    implicitHeight: 26

    Row {
        Repeater {
            model: [HomeLayout.Grid, HomeLayout.List]
            // Each half is filled with the whole toggle's shape, cut to the
            // half by a plain clip: the outer corners follow the outline
            // without a mask, whose graphical effects would load with the
            // home screen and draw the toggle through a layer.
            delegate: Item {
                id: button
                required property int modelData
                readonly property bool chosen: root.viewModel.layout === modelData
                objectName: modelData === HomeLayout.Grid ? "gridButton" : "listButton"
                width: 30
                height: 26
                clip: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData === HomeLayout.Grid ? HomeTexts.gridView : HomeTexts.listView
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.onPressAction: {
                    if (button.enabled)
                        root.viewModel.layout = button.modelData;
                }
                activeFocusOnTab: true
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        root.viewModel.layout = button.modelData;
                    }
                }

                ThemeShape {
                    x: -button.x
                    width: root.width
                    height: root.height
                    fillColor: button.chosen ? Theme.blue : Theme.paper
                }
                LayoutIcon {
                    anchors.centerIn: parent
                    layout: button.modelData
                    color: button.chosen ? Theme.paper : Theme.ink
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.viewModel.layout = button.modelData
                }
                // Inside the half, which cuts what passes its edges.
                FocusMark {
                    inside: true
                    fill: button.chosen ? Theme.blue : Theme.paper
                }
                ToolTip.visible: area.containsMouse
                ToolTip.text: button.Accessible.name
                ToolTip.delay: 500
            }
        }
    }
    ThemeShape {
        anchors.fill: parent
        strokeColor: Theme.line
        strokeWidth: root.look.toggleStroke
    }
}

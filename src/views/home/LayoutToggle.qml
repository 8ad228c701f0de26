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

    ThemeClip {
        anchors.fill: parent
        Row {
            Repeater {
                model: [HomeLayout.Grid, HomeLayout.List]
                delegate: Rectangle {
                    id: button
                    required property int modelData
                    readonly property bool chosen: root.viewModel.layout === modelData
                    objectName: modelData === HomeLayout.Grid ? "gridButton" : "listButton"
                    width: 30
                    height: 26
                    color: chosen ? Theme.blue : Theme.paper
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData === HomeLayout.Grid ? HomeTexts.gridView : HomeTexts.listView
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: root.viewModel.layout = button.modelData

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
                    ToolTip.visible: area.containsMouse
                    ToolTip.text: button.Accessible.name
                    ToolTip.delay: 500
                }
            }
        }
    }
    ThemeShape {
        anchors.fill: parent
        strokeColor: Theme.line
        strokeWidth: root.look.toggleStroke
    }
}

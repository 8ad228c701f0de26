pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Quillory

// The Map / Notes picker: two 84 × 38 buttons, the chosen one paper on blue,
// in an outlined row.
Item {
    id: root

    property var labels: []
    property int current: 0
    property var look
    signal picked(int index)

    implicitWidth: row.implicitWidth
    Accessible.role: Accessible.PageTabList
    implicitHeight: row.implicitHeight

    ThemeClip {
        anchors.fill: parent
        radius: root.look ? root.look.tabOutlineRadius : 0

        Row {
            id: row

            Repeater {
                model: root.labels
                delegate: T.TabButton {
                    id: tabButton
                    required property int index
                    required property string modelData
                    objectName: "tab" + modelData
                    readonly property bool selected: index === root.current
                    text: modelData
                    // Checked as the screen's tab, which may refuse a pick.
                    autoExclusive: false
                    checked: selected
                    onToggled: checked = Qt.binding(() => selected)
                    readonly property font base: Theme.font(13, Font.Bold)
                    width: 84
                    height: 38
                    background: Rectangle {
                        color: tabButton.selected ? Theme.blue : Theme.paper
                    }
                    contentItem: Text {
                        Accessible.ignored: true
                        text: Popups.label(Theme.appTheme, tabButton.modelData)
                        font.family: tabButton.base.family
                        font.styleName: tabButton.base.styleName
                        font.weight: tabButton.base.weight
                        font.pixelSize: tabButton.base.pixelSize
                        font.letterSpacing: root.look ? root.look.tabTracking : 0
                        color: tabButton.selected ? Theme.paper : Theme.ink
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: root.picked(index)
                }
            }
        }
    }

    ThemeShape {
        anchors.fill: parent
        radius: root.look ? root.look.tabOutlineRadius : 0
        strokeColor: Theme.line
        strokeWidth: root.look ? root.look.tabOutlineWidth : 1
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// A small text button of the toolbar and the selection bar: the title in a
// 28-point card of `fill`. Dimmed to 40 % while disabled.
Item {
    id: root

    property string title
    property color textColor: Theme.ink
    property color fill: Theme.paper
    property string help
    readonly property var look: HomeStyle.look(Theme.appTheme)

    signal clicked

    implicitWidth: label.implicitWidth + 20
    implicitHeight: 28
    opacity: enabled ? 1 : 0.4
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            root.clicked();
        }
    }

    FocusMark {
        controlRadius: Theme.radius
    }

    ThemeCard {
        anchors.fill: parent
        fill: root.fill
        lineWidth: 2
        // The label keeps clear of the rounded corners.
        clipsContent: false

        Text {
            id: label
            Accessible.ignored: true
            readonly property font base: Theme.font(11, Font.Bold)
            anchors.centerIn: parent
            text: HomeStyle.label(Theme.appTheme, root.title)
            font.family: base.family
            font.styleName: base.styleName
            font.weight: base.weight
            font.pixelSize: base.pixelSize
            font.letterSpacing: root.look.chipTracking
            color: root.textColor
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: root.help !== ""
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.description: root.help
    Accessible.onPressAction: if (root.enabled) root.clicked()
    ToolTip.visible: root.help !== "" && area.containsMouse
    ToolTip.text: root.help
    ToolTip.delay: 500
}

pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// The canvas's bottom strip: the orientation picker at the leading edge and
// the zoom group (hint, Fit, −, percentage, +) at the trailing edge.
Item {
    id: strip

    required property CanvasController canvas

    implicitHeight: 32 + 2 * 20

    // A group of controls, clipped and outlined in the theme's shape.
    component Group: Item {
        id: group
        default property alias content: row.data
        implicitWidth: row.implicitWidth
        implicitHeight: 32
        ThemeClip {
            anchors.fill: parent
            radius: Theme.radius
            Row {
                id: row
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: Theme.radius
            strokeColor: Theme.line
            strokeWidth: Theme.modern ? 1 : 2
        }
    }

    component ZoomButton: Rectangle {
        id: button
        property string label
        // What a reader says where the label is only a sign.
        property string spoken: label
        signal clicked
        width: Math.max(44, labelText.implicitWidth + 8)
        height: 32
        color: Theme.paper
        Text {
            id: labelText
            Accessible.ignored: true
            anchors.centerIn: parent
            text: button.label
            font: Theme.font(13, Font.Bold)
            color: Theme.ink
        }
        MouseArea {
            anchors.fill: parent
            onClicked: button.clicked()
        }
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                button.clicked();
            }
        }
        FocusMark {
            inside: true
            fill: button.color
        }
        Accessible.role: Accessible.Button
        Accessible.name: button.spoken
        Accessible.onPressAction: if (button.enabled) button.clicked()
    }

    Group {
        objectName: "orientationPicker"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 20

        Repeater {
            model: strip.canvas.orientationCount
            delegate: Rectangle {
                id: choice
                required property int index
                readonly property bool selected: strip.canvas.orientation === index
                objectName: "orientation" + strip.canvas.orientationName(index)
                width: 104
                height: 32
                color: selected ? Theme.blue : Theme.paper
                Text {
                    Accessible.ignored: true
                    anchors.centerIn: parent
                    text: strip.canvas.orientationLabel(choice.index, Theme.modern)
                    readonly property font base: Theme.font(12, Font.Bold)
                    font.family: base.family
                    font.styleName: base.styleName
                    font.weight: base.weight
                    font.pixelSize: base.pixelSize
                    font.letterSpacing: Theme.modern ? 0 : 1
                    color: choice.selected ? Theme.paper : Theme.ink
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: strip.canvas.selectOrientation(choice.index)
                }
                activeFocusOnTab: true
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        strip.canvas.selectOrientation(choice.index);
                    }
                }
                FocusMark {
                    inside: true
                    fill: choice.color
                }
                Accessible.role: Accessible.Button
                Accessible.name: strip.canvas.orientationName(index)
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: if (choice.enabled) strip.canvas.selectOrientation(choice.index)
            }
        }
    }

    Group {
        objectName: "zoomGroup"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20

        Rectangle {
            width: hint.implicitWidth + 24
            height: 32
            color: Theme.paper
            Text {
                id: hint
                anchors.centerIn: parent
                text: strip.canvas.hintText
                font: Theme.font(11, Font.Medium)
                color: Theme.muted
            }
        }
        ZoomButton {
            objectName: "fitButton"
            label: strip.canvas.fitText
            onClicked: strip.canvas.fitToView()
        }
        ZoomButton {
            objectName: "zoomOutButton"
            label: strip.canvas.zoomOutText
            spoken: strip.canvas.zoomOutName
            onClicked: strip.canvas.zoomOut()
        }
        ZoomButton {
            objectName: "percentButton"
            label: strip.canvas.percentText
            onClicked: strip.canvas.resetZoom()
        }
        ZoomButton {
            objectName: "zoomInButton"
            label: strip.canvas.zoomInText
            spoken: strip.canvas.zoomInName
            onClicked: strip.canvas.zoomIn()
        }
    }

    Shortcut {
        sequences: Toolkit.zoomInKeys
        enabled: KeyLayer.owns
        onActivated: strip.canvas.zoomIn()
    }
    Shortcut {
        sequences: Toolkit.zoomOutKeys
        enabled: KeyLayer.owns
        onActivated: strip.canvas.zoomOut()
    }
    Shortcut {
        sequences: Toolkit.zoomResetKeys
        enabled: KeyLayer.owns
        onActivated: strip.canvas.resetZoom()
    }
}

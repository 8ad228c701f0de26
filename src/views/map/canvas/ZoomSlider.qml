import QtQuick
import QtQuick.Controls
import Quillory

// The vertical zoom control: "+" above a logarithmic track, "−" below. It
// shows `zoom` and asks for zooms through `change`; the canvas applies them.
Column {
    id: slider

    property real zoom: 1
    property real minZoom: 0.25
    property real maxZoom: 3
    property real trackHeight: 120
    property real thumb: 9
    signal change(real zoom)

    readonly property alias model: rules

    ZoomSliderModel {
        id: rules
        zoom: slider.zoom
        minZoom: slider.minZoom
        maxZoom: slider.maxZoom
        trackHeight: slider.trackHeight
        thumb: slider.thumb
        hovering: hover.hovered
    }

    width: 18
    spacing: 4
    opacity: rules.opacity
    Behavior on opacity {
        EaseOutAnimation {
            duration: 150
        }
    }

    HoverHandler {
        id: hover
    }

    component SliderButton: Item {
        id: button
        property string label
        property string spoken: label
        signal clicked
        width: 18
        height: 16
        Accessible.role: Accessible.Button
        Accessible.name: spoken
        Accessible.onPressAction: if (button.enabled) button.clicked()
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                button.clicked();
            }
        }
        FocusMark {
            controlRadius: 0
        }
        Text {
            Accessible.ignored: true
            anchors.centerIn: parent
            text: button.label
            font: Theme.font(12, Font.Bold)
            color: Theme.ink
        }
        MouseArea {
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }

    SliderButton {
        objectName: "zoomSliderPlus"
        label: rules.plusText
        spoken: rules.plusName
        onClicked: slider.change(rules.plusZoom())
    }

    Item {
        id: track
        objectName: "zoomSliderTrack"
        width: 18
        height: slider.trackHeight

        // Read by assistive technology as the slider's value and range, in
        // percent.
        readonly property real value: Math.round(slider.zoom * 100)
        readonly property real from: Math.round(slider.minZoom * 100)
        readonly property real to: Math.round(slider.maxZoom * 100)
        Accessible.role: Accessible.Slider
        Accessible.name: rules.helpText
        Accessible.onIncreaseAction: slider.change(rules.plusZoom())
        Accessible.onDecreaseAction: slider.change(rules.minusZoom())
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
                event.accepted = true;
                slider.change(rules.plusZoom());
            } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
                event.accepted = true;
                slider.change(rules.minusZoom());
            }
        }
        FocusMark {
            controlRadius: 0
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1.5
            height: parent.height
            color: Theme.ink
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - rules.markOffset - height
            width: 6
            height: 1
            color: Theme.ink
        }
        Rectangle {
            objectName: "zoomSliderThumb"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - rules.thumbOffset - height
            width: slider.thumb
            height: slider.thumb
            color: Theme.blue
        }
        MouseArea {
            id: trackArea
            anchors.fill: parent
            preventStealing: true
            hoverEnabled: true
            ToolTip.visible: containsMouse
            ToolTip.text: rules.helpText
            ToolTip.delay: 500
            onPressed: mouse => slider.change(rules.dragTo(mouse.y))
            onPositionChanged: mouse => {
                if (pressed)
                    slider.change(rules.dragTo(mouse.y));
            }
            onReleased: rules.dragEnded()
            onCanceled: rules.dragEnded()
        }
    }

    SliderButton {
        objectName: "zoomSliderMinus"
        label: rules.minusText
        spoken: rules.minusName
        onClicked: slider.change(rules.minusZoom())
    }
}

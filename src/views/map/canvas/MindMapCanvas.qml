pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// A document's mind map in a viewport the user zooms and pans: the map,
// the control strip over its bottom and the zoom slider at its trailing
// edge. `doc` is the id of the document shown; the rules live in
// CanvasController.
Item {
    id: root

    property string doc: ""
    // The settings panel is wanted: the wheel is not the map's.
    property bool settingsShown: false
    readonly property alias controller: control

    CanvasController {
        id: control
        doc: root.doc
        settingsShown: root.settingsShown
        connectorLayer: connectors
    }

    // The area the map is shown in (the controller's hover and wheel refer
    // to it; its parent is the whole canvas).
    Item {
        id: area
        objectName: "canvasArea"
        anchors.fill: parent
        clip: true

        onWidthChanged: control.setViewport(width, height)
        onHeightChanged: control.setViewport(width, height)

        // Drawn at the render zoom and scaled to the shown zoom, so that a
        // zoom step only rescales what is drawn.
        Item {
            id: mapLayer
            objectName: "mapLayer"
            x: control.shownPan.x
            y: control.shownPan.y
            width: control.layoutSize.width * control.renderZoom
            height: control.layoutSize.height * control.renderZoom
            transformOrigin: Item.TopLeft
            scale: control.shownScale / control.renderZoom

            ConnectorLayer {
                id: connectors
                anchors.fill: parent
                zoom: control.renderZoom
                color: Theme.outline
            }
            Repeater {
                model: control.nodes
                delegate: NodeBox {
                    zoom: control.renderZoom
                }
            }
            // What a screen reader walks: every node, drawn or not, over
            // its box. The outline has rows only while one is active.
            Item {
                objectName: "mapOutline"
                anchors.fill: parent
                Accessible.role: Accessible.List
                Accessible.name: control.outlineName

                Repeater {
                    model: control.outline
                    delegate: Item {
                        required property string name
                        required property string levelText
                        required property real frameX
                        required property real frameY
                        required property real frameWidth
                        required property real frameHeight
                        x: frameX * control.renderZoom
                        y: frameY * control.renderZoom
                        width: frameWidth * control.renderZoom
                        height: frameHeight * control.renderZoom
                        Accessible.role: Accessible.ListItem
                        Accessible.name: name
                        Accessible.description: levelText
                    }
                }
            }

            // The node with the keyboard, over its box: the map is one Tab
            // stop, and the arrow keys walk its nodes in reading order.
            Item {
                objectName: "nodeFocus"
                readonly property rect frame: control.nodeFocus.frame
                x: frame.x * control.renderZoom
                y: frame.y * control.renderZoom
                width: frame.width * control.renderZoom
                height: frame.height * control.renderZoom
                visible: control.nodeFocus.count > 0
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: control.nodeFocus.name
                Accessible.description: control.nodeFocus.levelText
                Accessible.focusable: true
                Keys.onPressed: event => {
                    if (event.modifiers === Qt.NoModifier && control.nodeFocus.moveByKey(event.key)) {
                        event.accepted = true;
                        control.revealFocusedNode();
                    }
                }
                onActiveFocusChanged: {
                    if (activeFocus)
                        control.revealFocusedNode();
                }

                FocusMark {
                    controlRadius: 6
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: mouse => {
                control.hoverAt(mouse.x, mouse.y);
                if (pressed)
                    control.moveTo(mouse.x, mouse.y);
            }
            onEntered: control.hoverAt(mouseX, mouseY)
            onExited: control.hoverLeft()
            onPressed: mouse => {
                mouse.accepted = control.press(mouse.x, mouse.y);
            }
            onReleased: control.release()
            onCanceled: control.release()
        }

        PinchHandler {
            id: pinch
            target: null
            property point start
            onActiveChanged: {
                if (active)
                    start = centroid.position;
                else
                    control.pinchEnded();
            }
            onActiveScaleChanged: {
                if (active)
                    control.pinchChanged(activeScale, start.x, start.y);
            }
        }
    }

    CanvasControlStrip {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        canvas: control
    }

    ZoomSlider {
        objectName: "zoomSlider"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        zoom: control.scale
        minZoom: 0.25
        maxZoom: 3
        trackHeight: 120
        thumb: 9
        onChange: zoom => control.zoomTo(zoom)
    }

    Component.onCompleted: {
        control.installScrollMonitor(area);
        control.setViewport(area.width, area.height);
    }
    Component.onDestruction: control.removeScrollMonitor()
}

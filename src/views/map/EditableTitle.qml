import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillory

// The document's title in the map screen's header; a click turns it into a
// field. Return or leaving the field saves through the store, Escape
// abandons the edit.
Item {
    id: root

    property alias mapId: model.mapId
    readonly property alias editing: model.editing
    property var look
    readonly property font titleFont: Theme.font(24, Font.Bold)

    implicitHeight: Math.max(label.implicitHeight, field.implicitHeight)

    EditableTitleModel {
        id: model
    }

    T.AbstractButton {
        id: label
        objectName: "titleButton"
        visible: !model.editing
        width: Math.min(implicitWidth, root.width)
        height: root.height
        implicitWidth: labelText.implicitWidth
        implicitHeight: labelText.implicitHeight
        Accessible.name: model.accessibleName
        Accessible.description: model.help
        contentItem: Text {
            id: labelText
            Accessible.ignored: true
            text: model.title
            font: root.titleFont
            color: Theme.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.visible: hovered
        ToolTip.text: model.help
        ToolTip.delay: 500
        onClicked: {
            model.beginEditing()
            field.forceActiveFocus()
            field.selectAll()
        }
    }

    Item {
        id: fieldFrame
        visible: model.editing
        anchors.fill: parent

        ThemeClip {
            anchors.fill: parent
            radius: root.look ? root.look.titleFieldRadius : 0

            TextField {
                id: field
                objectName: "titleField"
                anchors.fill: parent
                leftPadding: 6
                rightPadding: 6
                topPadding: 0
                bottomPadding: 0
                text: model.text
                onTextEdited: model.text = text
                placeholderText: model.placeholder
                Accessible.name: placeholderText
                placeholderTextColor: Theme.muted
                font: root.titleFont
                color: Theme.ink
                selectionColor: Theme.blue
                selectedTextColor: Theme.paper
                background: null
                onAccepted: model.commitTitle()
                Keys.onEscapePressed: {
                    model.cancelEditing()
                    root.forceActiveFocus()
                }
                onActiveFocusChanged: model.focusChanged(activeFocus)
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: root.look ? root.look.titleFieldRadius : 0
            strokeColor: Theme.line
            strokeWidth: root.look ? root.look.titleFieldOutlineWidth : 1
        }
    }
}

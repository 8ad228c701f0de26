pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillory

// The import dialog where the desktop has no file dialog of its own: a
// path field, the folder's list with several files selectable, Open and
// Cancel. Everything it decides is FilePicker's.
Popup {
    id: dialog

    readonly property alias picker: picker

    signal picked(var files)
    signal cancelled

    // Set while Open closes the dialog, which then is no cancel.
    property bool choosing: false

    function reject() {
        close();
    }
    function choose(files) {
        if (files.length === 0)
            return;
        choosing = true;
        close();
        picked(files);
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(620, parent ? parent.width - 40 : 620)
    height: Math.min(460, parent ? parent.height - 40 : 460)
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape
    onClosed: {
        if (!choosing)
            cancelled();
        choosing = false;
    }
    onOpened: {
        picker.setFolder(picker.folder);
        pathField.forceActiveFocus();
    }

    FilePicker {
        id: picker
    }

    background: Rectangle {
        color: Theme.paper
        border.color: Theme.ink
        border.width: 1.5
        radius: Theme.radius > 0 ? 10 : 0
    }

    contentItem: ColumnLayout {
        spacing: 10

        Text {
            text: picker.texts.title
            color: Theme.ink
            font: Theme.font(15, Font.Bold)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            BlockButton {
                objectName: "upButton"
                text: picker.texts.up
                enabled: picker.canGoUp
                opacity: enabled ? 1 : 0.5
                onClicked: picker.goUp()
                ToolTip.visible: hovered
                ToolTip.text: picker.texts.upTooltip
            }
            Text {
                Layout.fillWidth: true
                text: picker.folder
                color: Theme.muted
                font: Theme.font(12, Font.Normal)
                elide: Text.ElideMiddle
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"
            border.color: Theme.line
            border.width: 1

            ListView {
                id: list
                objectName: "fileList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: picker
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string name
                    required property bool isFolder
                    required property bool selected

                    objectName: "fileRow_" + name
                    width: ListView.view.width
                    height: 26
                    color: selected ? Theme.ink : "transparent"

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        verticalAlignment: Text.AlignVCenter
                        text: row.isFolder ? row.name + "/" : row.name
                        color: row.selected ? Theme.paper : Theme.ink
                        font: Theme.font(13, row.isFolder ? Font.Medium : Font.Normal)
                        elide: Text.ElideMiddle
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: mouse => picker.click(row.index, mouse.modifiers)
                        onDoubleClicked: dialog.choose(picker.activate(row.index))
                    }
                }
            }
        }
        TextField {
            id: pathField
            objectName: "pathField"
            Layout.fillWidth: true
            placeholderText: picker.texts.pathPlaceholder
            text: picker.pathText
            onTextEdited: picker.pathText = text
            onAccepted: dialog.choose(picker.open())
            color: Theme.ink
            placeholderTextColor: Theme.muted
            font: Theme.font(13, Font.Normal)
        }
        Text {
            Layout.fillWidth: true
            text: picker.problem !== "" ? picker.problem : picker.texts.hint
            color: picker.problem !== "" ? Theme.red : Theme.muted
            font: Theme.font(11, Font.Normal)
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            BlockButton {
                objectName: "cancelButton"
                text: picker.texts.cancel
                onClicked: dialog.reject()
            }
            BlockButton {
                objectName: "openButton"
                text: picker.texts.open
                fill: Theme.ink
                textColor: Theme.paper
                enabled: picker.canOpen
                opacity: enabled ? 1 : 0.5
                onClicked: dialog.choose(picker.open())
            }
        }
    }
}

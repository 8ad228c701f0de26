import QtQuick
import QtQuick.Controls.Basic
import Quillory

// One trashed document: its title as stored (masked or not), when it was
// deleted, how many recordings it holds, and Restore.
Item {
    id: row

    required property SettingsViewModel settings
    required property string documentId
    required property string title
    required property var deletedAt
    required property int recordingCount
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    implicitHeight: Math.max(words.implicitHeight, restoreButton.implicitHeight) + 16

    ThemeShape {
        anchors.fill: parent
        radius: row.look.radius
        strokeColor: Theme.line
        strokeWidth: row.look.trashRowStrokeWidth
    }

    Rectangle {
        id: mark
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        color: Theme.muted
    }
    Column {
        id: words
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: restoreButton.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        SettingsLabel {
            width: parent.width
            text: row.title
            size: 13
            weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            spacing: 5

            SettingsLabel {
                visible: text !== ""
                text: row.settings.deletedText(row.deletedAt)
                size: 11
                color: Theme.muted
            }
            SettingsLabel {
                text: row.settings.texts.separator
                size: 11
                color: Theme.muted
            }
            SettingsLabel {
                text: row.settings.recordingCountText(row.recordingCount)
                size: 11
                color: Theme.muted
            }
        }
    }
    BlockButton {
        id: restoreButton
        objectName: "restoreButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.settings.texts.restore
        fill: Theme.paper
        textColor: Theme.ink
        enabled: !MindMapStore.processing.isBusy
        opacity: !enabled ? 0.5 : down ? look.pressedOpacity : 1
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: row.settings.texts.restore
        onClicked: row.settings.restore(row.documentId)
    }
}

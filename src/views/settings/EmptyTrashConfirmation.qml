import QtQuick
import Quillory

// The inline question that stands in for "Empty Trash" until answered.
// Escape answers Cancel.
ThemeCard {
    id: box

    required property SettingsViewModel settings

    KeyLayer.rank: KeyLayer.OverlayDialog
    KeyLayer.active: visible

    fill: Qt.rgba(Theme.yellow.r, Theme.yellow.g, Theme.yellow.b, 0.35)
    lineWidth: 2
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: box.width
        padding: 12
        spacing: 10

        SettingsLabel {
            objectName: "emptyTrashQuestion"
            width: column.width - 24
            text: box.settings.emptyTrashQuestion
            size: 14
            weight: Font.Bold
            wrapMode: Text.Wrap
        }
        SettingsLabel {
            width: column.width - 24
            text: box.settings.texts.emptyTrashExplanation
            size: 12
            wrapMode: Text.Wrap
        }
        Item {
            width: column.width - 24
            height: buttons.height

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: 10

                BlockButton {
                    objectName: "cancelEmptyButton"
                    text: box.settings.texts.cancel
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: box.settings.confirmingEmpty = false
                }
                BlockButton {
                    objectName: "confirmEmptyButton"
                    text: box.settings.texts.yesEmptyTrash
                    fill: Theme.red
                    textColor: Theme.paper
                    onClicked: box.settings.emptyTrash()
                }
            }
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: box.settings.confirmingEmpty = false
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// "Trash": the trashed documents, newest deletion first as the store keeps
// them, with Restore on each and Empty Trash behind a confirmation.
Column {
    id: section

    required property SettingsViewModel settings
    readonly property var look: SettingsPanel.look(Theme.appTheme)
    readonly property bool empty: section.settings.trashIsEmpty

    spacing: 10

    Item {
        width: section.width
        height: Math.max(heading.height, badge.height, emptyButton.height)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            SectionHeading {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                title: section.settings.texts.trash
            }
            Item {
                id: badge
                objectName: "trashBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: count.implicitWidth + 14
                height: count.implicitHeight + 4

                ThemeClip {
                    anchors.fill: parent
                    radius: section.look.radius
                    Rectangle {
                        anchors.fill: parent
                        color: section.empty ? Theme.paper : Theme.red
                    }
                }
                ThemeShape {
                    anchors.fill: parent
                    radius: section.look.radius
                    strokeColor: Theme.line
                    strokeWidth: section.look.badgeStrokeWidth
                }
                SettingsLabel {
                    id: count
                    objectName: "trashCount"
                    anchors.centerIn: parent
                    text: section.settings.trashCount
                    size: 12
                    weight: Font.Bold
                    color: section.empty ? Theme.ink : Theme.paper
                }
            }
        }
        BlockButton {
            id: emptyButton
            objectName: "emptyTrashButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !section.empty && !section.settings.confirmingEmpty
            text: section.settings.texts.emptyTrash
            fill: Theme.red
            textColor: Theme.paper
            enabled: !MindMapStore.processing.isBusy
            opacity: !enabled ? 0.5 : down ? look.pressedOpacity : 1
            onClicked: section.settings.confirmingEmpty = true
        }
    }

    SettingsLabel {
        visible: section.empty
        width: section.width
        text: section.settings.texts.emptyTrashCaption
        size: 12
        color: Theme.muted
        wrapMode: Text.Wrap
    }

    EmptyTrashConfirmation {
        objectName: "emptyTrashConfirmation"
        visible: !section.empty && section.settings.confirmingEmpty
        width: section.width
        height: implicitHeight
        settings: section.settings
    }

    // Rows are made only where they show, so a Trash of thousands opens,
    // and changes, without making a row for each of its documents.
    ListView {
        id: rows
        objectName: "trashList"
        visible: !section.empty
        width: section.width
        // Inset by a point so that the rows' outlines are not clipped.
        height: SettingsPanel.trashListHeight(contentHeight + topMargin + bottomMargin)
        topMargin: 1
        bottomMargin: 1
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: MindMapStore.trash
        delegate: TrashRow {
            x: 1
            width: rows.width - 2
            settings: section.settings
        }
    }
}

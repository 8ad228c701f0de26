pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The update flow's dialog: the offer, the download and installation, and
// the end of a check or a failed download. Empty while idle or checking.
Item {
    id: prompt

    readonly property UpdatePromptModel model: UpdatePromptModel {}
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    visible: model.content !== ""

    BauhausDialog {
        id: frame
        anchors.fill: parent
        title: prompt.model.texts.title
        accent: Theme.blue
        maxWidth: 480

        // The offer.
        Column {
            visible: prompt.model.content === "offer"
            width: frame.contentWidth
            spacing: 14

            SettingsLabel {
                width: parent.width
                text: prompt.model.title
                size: 18
                weight: Font.Bold
                wrapMode: Text.Wrap
            }
            SettingsLabel {
                width: parent.width
                text: prompt.model.text
                size: 13
                color: Theme.muted
                wrapMode: Text.Wrap
            }
            ThemeCard {
                objectName: "whatsNewCard"
                visible: prompt.model.notes.length > 0
                width: parent.width
                height: notesColumn.implicitHeight
                fill: Theme.paper
                lineWidth: 2

                Column {
                    id: notesColumn
                    width: parent.width
                    padding: 12
                    spacing: 6

                    SettingsLabel {
                        text: SettingsPanel.label(Theme.appTheme, prompt.model.texts.whatsNew)
                        size: 11
                        weight: Font.Bold
                        tracking: prompt.look.noteLabelTracking
                    }
                    Repeater {
                        model: prompt.model.notes
                        delegate: Row {
                            id: noteRow
                            required property string modelData
                            spacing: 8

                            Rectangle {
                                y: noteText.baselineOffset - 6
                                width: 6
                                height: 6
                                color: Theme.blue
                            }
                            SettingsLabel {
                                id: noteText
                                width: notesColumn.width - 24 - 14
                                text: noteRow.modelData
                                size: 13
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 12

                BlockButton {
                    objectName: "ignoreButton"
                    text: prompt.model.texts.ignore
                    fill: Theme.paper
                    textColor: Theme.ink
                    onClicked: prompt.model.ignore()
                }
                BlockButton {
                    objectName: "downloadButton"
                    text: prompt.model.texts.download
                    fill: Theme.blue
                    textColor: Theme.paper
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: prompt.model.texts.downloadHelp
                    onClicked: prompt.model.download()
                }
            }
        }

        // The download and the installation.
        Column {
            visible: prompt.model.content === "progress"
            width: frame.contentWidth
            spacing: 14

            SettingsLabel {
                width: parent.width
                text: prompt.model.title
                size: 15
                weight: Font.Bold
                wrapMode: Text.Wrap
            }
            ProgressBar {
                objectName: "progressBar"
                width: parent.width
                indeterminate: prompt.model.fraction === undefined
                value: prompt.model.fraction === undefined ? 0 : prompt.model.fraction
                from: 0
                to: 1
                palette.dark: Theme.blue
                palette.midlight: Theme.line
            }
            BlockButton {
                objectName: "cancelButton"
                visible: prompt.model.showsCancel
                anchors.right: parent.right
                text: prompt.model.texts.cancel
                fill: Theme.paper
                textColor: Theme.ink
                onClicked: prompt.model.cancel()
            }
        }

        // The end of a check, or a failed download.
        Column {
            visible: prompt.model.content === "message"
            width: frame.contentWidth
            spacing: 14

            SettingsLabel {
                width: parent.width
                text: prompt.model.title
                size: 18
                weight: Font.Bold
                wrapMode: Text.Wrap
            }
            SettingsLabel {
                width: parent.width
                text: prompt.model.text
                size: 13
                wrapMode: Text.Wrap
            }
            BlockButton {
                objectName: "okButton"
                anchors.right: parent.right
                text: prompt.model.texts.ok
                fill: Theme.blue
                textColor: Theme.paper
                onClicked: prompt.model.ok()
            }
        }
    }

    Shortcut {
        sequences: ["Esc"]
        enabled: KeyLayer.owns && (prompt.model.content === "offer" || prompt.model.showsCancel)
        onActivated: prompt.model.content === "offer" ? prompt.model.ignore() : prompt.model.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: KeyLayer.owns && (prompt.model.content === "offer" || prompt.model.content === "message")
        onActivated: prompt.model.content === "offer" ? prompt.model.download() : prompt.model.ok()
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// "Claude API Key": a masked field whose key goes only to the keyring.
Column {
    id: section

    required property SettingsViewModel settings
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    spacing: 10

    SectionHeading {
        title: section.settings.texts.apiKeyHeading
    }
    SettingsLabel {
        width: section.width
        text: section.settings.texts.apiKeyCaption
        size: 12
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    Item {
        width: section.width
        height: field.implicitHeight

        ThemeClip {
            anchors.fill: parent
            radius: section.look.radius

            TextField {
                id: field
                objectName: "keyField"
                anchors.fill: parent
                padding: 9
                echoMode: TextInput.Password
                text: section.settings.key
                onTextEdited: section.settings.key = text
                placeholderText: section.settings.keyPlaceholder
                // Named by the section it belongs to; the placeholder
                // (the key's prefix, or that one is saved) describes it.
                Accessible.name: section.settings.texts.apiKeyHeading
                Accessible.description: placeholderText
                placeholderTextColor: Theme.muted
                color: Theme.ink
                selectionColor: Theme.blue
                selectedTextColor: Theme.paper
                font: SettingsPanel.keyFieldFont
                background: null
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: section.look.radius
            strokeColor: Theme.line
            strokeWidth: section.look.keyFieldStrokeWidth
        }
    }
    Item {
        width: section.width
        height: saveButton.implicitHeight

        SettingsLabel {
            objectName: "savedLabel"
            visible: section.settings.showsSaved
            anchors.verticalCenter: parent.verticalCenter
            text: section.settings.texts.saved
            size: 12
            weight: Font.Bold
            color: Theme.blue
        }
        BlockButton {
            id: saveButton
            objectName: "saveKeyButton"
            anchors.right: parent.right
            text: section.settings.saveKeyTitle
            fill: Theme.ink
            textColor: Theme.paper
            enabled: section.settings.canSaveKey
            opacity: !enabled ? 0.5 : down ? look.pressedOpacity : 1
            onClicked: section.settings.saveKey()
        }
    }
}

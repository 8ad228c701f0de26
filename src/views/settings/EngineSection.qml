pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// "Voice Processing Engine": who writes the notes.
Column {
    id: section

    required property SettingsViewModel settings
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    spacing: 10

    SectionHeading {
        title: section.settings.texts.engineHeading
    }
    SettingsLabel {
        width: section.width
        text: section.settings.texts.engineIntro
        size: 12
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    Item {
        width: section.width
        height: options.height

        ThemeClip {
            anchors.fill: parent
            radius: section.look.radius

            Row {
                id: options
                Repeater {
                    model: section.settings.engines
                    delegate: EngineOption {
                        required property var modelData
                        objectName: "engineOption_" + modelData.value
                        width: section.width / 2
                        text: modelData.name
                        chosen: section.settings.engine === modelData.value
                        onClicked: section.settings.engine = modelData.value
                    }
                }
            }
        }
        ThemeShape {
            anchors.fill: parent
            radius: section.look.radius
            strokeColor: Theme.line
            strokeWidth: section.look.engineRowStrokeWidth
        }
    }
    SettingsLabel {
        objectName: "engineDescription"
        width: section.width
        text: section.settings.engineDescription
        size: 12
        wrapMode: Text.Wrap
    }
}

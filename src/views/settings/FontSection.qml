pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// "Font": the fifteen styles for the active theme, which remembers its own.
Column {
    id: section

    required property SettingsViewModel settings

    spacing: 10

    Item {
        width: section.width
        height: Math.max(heading.height, caption.height)

        SectionHeading {
            id: heading
            title: SettingsPanel.fontHeading
        }
        SettingsLabel {
            id: caption
            objectName: "fontCaption"
            anchors.right: parent.right
            anchors.baseline: heading.baseline
            text: SettingsPanel.fontCaption(Theme.appTheme)
            size: 11
            color: Theme.muted
        }
    }
    Grid {
        columns: 5
        spacing: 6

        Repeater {
            model: SettingsPanel.fontStyles
            delegate: FontOption {
                required property var modelData
                objectName: "fontOption" + modelData
                fontStyle: modelData
                selected: MindMapStore.appearance.currentFontStyle === modelData
                width: SettingsPanel.columnWidth(section.width, 5, 6)
                onClicked: section.settings.chooseFont(modelData)
            }
        }
    }
}

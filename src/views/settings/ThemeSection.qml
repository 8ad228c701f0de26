pragma ComponentBehavior: Bound

import QtQuick
import Quillory

// "Theme": the two theme cards side by side.
Column {
    id: section

    property bool narrow: false

    spacing: 10

    SectionHeading {
        objectName: "themeHeading"
        title: SettingsPanel.themeHeading
    }
    Row {
        spacing: 10

        Repeater {
            model: SettingsPanel.themes
            delegate: ThemeOption {
                required property var modelData
                objectName: "themeOption" + modelData
                theme: modelData
                narrow: section.narrow
                width: SettingsPanel.columnWidth(section.width, 2, 10)
            }
        }
    }
}

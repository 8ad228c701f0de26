import QtQuick
import Quillory

// The rule between two sections of the settings view, as wide as the
// column.
Rectangle {
    width: parent ? parent.width : 0
    height: SettingsPanel.look(Theme.appTheme).sectionRuleHeight
    color: Theme.line
}

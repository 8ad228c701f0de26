import QtQuick
import QtQuick.Templates as T
import Quillory

// One theme card: the theme's miniature, its name and caption. A click
// makes it the active theme (also when it already is).
T.AbstractButton {
    id: control

    property int theme: Appearance.Vintage
    // Stacks the miniature above the words.
    property bool narrow: false
    readonly property bool active: MindMapStore.appearance.appTheme === theme

    padding: 10
    implicitHeight: arrangement.implicitHeight + topPadding + bottomPadding
    onClicked: MindMapStore.appearance.appTheme = theme
    Accessible.name: SettingsPanel.themeName(theme)
    // Checked as the active theme, not toggled by the press.
    checkable: true
    checked: active
    onToggled: checked = Qt.binding(() => active)

    contentItem: Item {
        Grid {
            id: arrangement
            columns: control.narrow ? 1 : 2
            rowSpacing: 8
            columnSpacing: 12
            verticalItemAlignment: Grid.AlignVCenter

            ThemePreview {
                theme: control.theme
            }
            Column {
                spacing: 3

                SettingsLabel {
                    text: SettingsPanel.themeName(control.theme)
                    size: 15
                    weight: Font.Bold
                    maximumLineCount: 1
                }
                SettingsLabel {
                    objectName: "themeCaption"
                    text: SettingsPanel.themeCaption(control.theme)
                    size: 11
                    color: control.active ? Theme.blue : Theme.muted
                }
            }
        }
    }

    FocusMark {}

    background: ThemeCard {
        fill: Theme.paper
        border: control.active ? Theme.blue : undefined
        lineWidth: control.active ? 4 : 2
    }
}

import QtQuick
import Quillory

// The heading each section of the settings view starts with.
SettingsLabel {
    property string title

    text: SettingsPanel.label(Theme.appTheme, title)
    size: 14
    weight: Font.Bold
    tracking: SettingsPanel.look(Theme.appTheme).headingTracking
    // Read as written, not in the vintage theme's capitals.
    Accessible.role: Accessible.Heading
    Accessible.name: title
}

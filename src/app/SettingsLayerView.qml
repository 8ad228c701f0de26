import QtQuick
import Quillory

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// The root view's settings, loaded by its settings overlay when they first
// show (`contentView` is that overlay's).
SettingsPopup {
    narrow: contentView.model.narrow
    onClose: contentView.model.closeSettings()
}

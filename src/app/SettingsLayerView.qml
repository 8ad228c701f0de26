import QtQuick
import Quillory

// The root view's settings, loaded by its settings overlay when they first
// show (`contentView` is that overlay's).
SettingsPopup {
    narrow: contentView.model.narrow
    onClose: contentView.model.closeSettings()
}

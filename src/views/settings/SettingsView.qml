import QtQuick
import Quillory

// The column of the settings panel's sections, with its own state for one
// opening of the panel.
Column {
    id: view

    property bool narrow: false
    readonly property alias settings: viewModel
    readonly property var look: SettingsPanel.look(Theme.appTheme)

    // The panel is to close (the update prompt needs the window).
    signal closePanel

    padding: 22
    spacing: 18

    SettingsViewModel {
        id: viewModel
    }

    ThemeSection {
        width: view.width - 44
        narrow: view.narrow
    }
    FontSection {
        width: view.width - 44
        settings: viewModel
    }
    SectionRule {
        width: view.width - 44
    }
    EngineSection {
        width: view.width - 44
        settings: viewModel
    }
    // The API key section with its own lighter rule, only while Claude is
    // chosen; it grows in and out with the engine choice.
    Item {
        objectName: "apiKeyBlock"
        width: view.width - 44
        height: viewModel.showsKeySection ? keyBlock.implicitHeight : 0
        visible: height > 0
        clip: true

        Behavior on height {
            EaseOutAnimation {
                duration: 150
            }
        }

        Column {
            id: keyBlock
            width: parent.width
            spacing: 18

            Rectangle {
                width: parent.width
                height: view.look.keyRuleHeight
                color: Theme.line
            }
            ApiKeySection {
                width: parent.width
                settings: viewModel
            }
        }
    }
    // The Cloud Sync section's place, with its rule above it.
    SyncSectionSlot {
        width: view.width - 44
        SyncSection {
            width: parent.width
        }
    }
    SectionRule {
        width: view.width - 44
    }
    UpdatesSection {
        width: view.width - 44
        onClosePanel: view.closePanel()
    }
    SectionRule {
        width: view.width - 44
    }
    TrashSection {
        width: view.width - 44
        settings: viewModel
    }
    Rectangle {
        width: view.width - 44
        height: 1
        color: Theme.ink
        opacity: 0.2
    }
    SettingsFooter {
        width: view.width - 44
    }
}

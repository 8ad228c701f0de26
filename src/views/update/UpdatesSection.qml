import QtQuick
import QtQuick.Controls.Basic
import Quillory

// "Updates": Check Now, the status line and the automatic-check switch.
Column {
    id: section

    readonly property UpdatesSectionModel model: UpdatesSectionModel {
        onPanelCloseRequested: section.closePanel()
    }

    // The settings panel is to close: the update prompt needs the window.
    signal closePanel

    spacing: 10

    Row {
        width: section.width
        spacing: 10

        SectionHeading {
            anchors.verticalCenter: parent.verticalCenter
            title: section.model.title
        }
        SmallButton {
            objectName: "checkNowButton"
            anchors.verticalCenter: parent.verticalCenter
            text: section.model.buttonTitle
            enabled: !section.model.checking
            onClicked: section.model.checkNow()
        }
        SettingsLabel {
            objectName: "updateStatus"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, section.width - x)
            text: section.model.statusText
            size: 11
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: section.model.statusIsFailure ? Theme.red : Theme.muted
        }
    }
    ThemeSwitch {
        id: toggle
        objectName: "automaticChecksSwitch"
        text: section.model.switchLabel
        checked: section.model.automaticChecks
        onToggled: {
            section.model.automaticChecks = checked
            // Show what the setting holds now (it stays off while the
            // updater has not started).
            checked = Qt.binding(() => section.model.automaticChecks)
        }
        leftPadding: 0
        contentItem: SettingsLabel {
            Accessible.ignored: true
            leftPadding: toggle.indicator.width + toggle.spacing
            verticalAlignment: Text.AlignVCenter
            text: toggle.text
            size: 13
            weight: Font.Medium
        }
    }
}

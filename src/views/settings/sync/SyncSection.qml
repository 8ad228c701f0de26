import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The settings panel's "Cloud Sync" section. Everything it shows comes
// from its model (the sync engine); the switch and "Sync Now" act there.
ColumnLayout {
    id: section

    property SyncSectionModel model: SyncSectionModel {}

    spacing: 10

    // The header row sits in a plain item: a layout nested straight in this
    // one tells it about its children's visibility even while this one is
    // being destroyed, which crashes Qt 6.4.
    Item {
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight

        RowLayout {
            id: header
            width: parent.width
            spacing: 10

            SectionHeading {
                title: section.model.heading
            }

            SmallButton {
                visible: section.model.showsHeaderControls
                enabled: section.model.buttonEnabled
                text: section.model.buttonTitle
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: section.model.syncNow()
            }

            Text {
                visible: section.model.showsHeaderControls
                Layout.fillWidth: true
                text: section.model.statusText
                color: section.model.statusIsProblem ? Theme.red : Theme.muted
                font: Theme.font(11, Font.Normal)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Item {
                Layout.fillWidth: !section.model.showsHeaderControls
            }
        }
    }

    ThemeSwitch {
        id: toggle
        visible: section.model.available
        Layout.fillWidth: true
        checked: section.model.enabled
        onToggled: {
            section.model.enabled = checked;
            checked = Qt.binding(() => section.model.enabled);
        }
        text: section.model.switchLabel
        font: Theme.font(13, Font.Medium)
        ToolTip.visible: hovered
        ToolTip.text: text
    }

    Text {
        visible: section.model.available
        Layout.fillWidth: true
        text: section.model.caption
        color: Theme.muted
        font: Theme.font(12, Font.Normal)
        wrapMode: Text.Wrap
    }

    Text {
        visible: !section.model.available
        Layout.fillWidth: true
        text: section.model.unavailableText
        color: Theme.muted
        font: Theme.font(12, Font.Normal)
        wrapMode: Text.Wrap
    }
}

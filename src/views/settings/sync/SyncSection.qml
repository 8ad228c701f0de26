import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillory

// The settings panel's "iCloud Sync" section. Everything it shows comes
// from its model (the sync engine); the switch and "Sync Now" act there.
ColumnLayout {
    id: section

    property SyncSectionModel model: SyncSectionModel {}

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Text {
            text: section.model.heading
            color: Theme.ink
            readonly property font base: Theme.font(14, Font.Bold)
            font.family: base.family
            font.styleName: base.styleName
            font.weight: base.weight
            font.pixelSize: base.pixelSize
            font.capitalization: Theme.modern ? Font.MixedCase : Font.AllUppercase
            font.letterSpacing: Theme.modern ? 0 : 1.5
        }

        // The panel's small pill button.
        T.AbstractButton {
            id: syncNow
            visible: section.model.showsHeaderControls
            enabled: section.model.buttonEnabled
            text: section.model.buttonTitle
            font: Theme.font(10, Font.Bold)
            leftPadding: 8
            rightPadding: 8
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: 22
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: section.model.syncNow()
            contentItem: Text {
                text: syncNow.text
                font.family: syncNow.font.family
                font.styleName: syncNow.font.styleName
                font.weight: syncNow.font.weight
                font.pixelSize: syncNow.font.pixelSize
                font.capitalization: Theme.modern ? Font.MixedCase : Font.AllUppercase
                font.letterSpacing: Theme.modern ? 0 : 0.8
                color: Theme.paper
                verticalAlignment: Text.AlignVCenter
            }
            background: ThemeShape {
                radius: Theme.modern ? 10 : 0
                fillColor: Theme.blue
                opacity: syncNow.enabled ? 1 : 0.6
                strokeColor: Theme.outline
                strokeWidth: Theme.modern ? 1 : 1.5
            }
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

    Switch {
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
        palette.highlight: Theme.blue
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

import QtQuick
import Quillory

// Selection mode's part of the toolbar: the count, "Select All" or "Select
// None", "Mask", "Unmask" and "Done" (also Escape).
Row {
    id: root

    required property HomeViewModel viewModel
    readonly property var look: HomeStyle.look(Theme.appTheme)

    spacing: 8

    Text {
        readonly property font base: Theme.font(12, Font.Bold)
        objectName: "selectedCount"
        anchors.verticalCenter: parent.verticalCenter
        text: HomeStyle.label(Theme.appTheme, HomeTexts.selectedCount(root.viewModel.selectedCount))
        font.family: base.family
        font.styleName: base.styleName
        font.weight: base.weight
        font.pixelSize: base.pixelSize
        font.letterSpacing: root.look.chipTracking
        color: Theme.muted
    }
    ChipButton {
        objectName: "selectAllButton"
        anchors.verticalCenter: parent.verticalCenter
        title: root.viewModel.selectsNone ? HomeTexts.selectNone : HomeTexts.selectAll
        onClicked: root.viewModel.toggleSelectAll()
    }
    ChipButton {
        objectName: "maskButton"
        anchors.verticalCenter: parent.verticalCenter
        enabled: root.viewModel.selectedCount > 0
        title: HomeTexts.mask
        textColor: Theme.paper
        fill: Theme.ink
        onClicked: root.viewModel.maskSelected(true)
    }
    ChipButton {
        objectName: "unmaskButton"
        anchors.verticalCenter: parent.verticalCenter
        enabled: root.viewModel.selectedCount > 0
        title: HomeTexts.unmask
        onClicked: root.viewModel.maskSelected(false)
    }
    ChipButton {
        objectName: "doneButton"
        anchors.verticalCenter: parent.verticalCenter
        title: HomeTexts.done
        textColor: Theme.paper
        fill: Theme.blue
        onClicked: root.viewModel.endSelecting()
    }

    Shortcut {
        sequence: "Esc"
        enabled: KeyLayer.owns
        onActivated: root.viewModel.endSelecting()
    }
}

import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The row above the documents: the title and count on the left; on the
// right the "Select" chip, the layout toggle and the search box, or the
// selection bar in selection mode.
Item {
    id: root

    required property HomeViewModel viewModel
    readonly property var look: HomeStyle.look(Theme.appTheme)
    readonly property bool hasDocuments: viewModel.liveCount > 0

    implicitHeight: 18 + 30 + 18

    Row {
        x: 32
        y: 18
        height: 30
        spacing: 10

        Text {
            readonly property font base: Theme.font(13, Font.Bold)
            anchors.verticalCenter: parent.verticalCenter
            text: HomeStyle.label(Theme.appTheme, HomeTexts.allMindMaps)
            // Read as written, not in the vintage theme's capitals.
            Accessible.role: Accessible.Heading
            Accessible.name: HomeTexts.allMindMaps
            font.family: base.family
            font.styleName: base.styleName
            font.weight: base.weight
            font.pixelSize: base.pixelSize
            font.letterSpacing: root.look.titleTracking
            color: Theme.ink
        }
        BoxShape {
            objectName: "countChip"
            anchors.verticalCenter: parent.verticalCenter
            width: count.implicitWidth + 14
            height: count.implicitHeight + 4
            fillColor: Theme.yellow

            Text {
                id: count
                anchors.centerIn: parent
                text: root.viewModel.liveCount
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.font(13, Font.Bold)
                color: Theme.ink
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 32
        y: 18
        height: 30
        spacing: 10

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.viewModel.selecting
            visible: active
            sourceComponent: SelectionBar {
                viewModel: root.viewModel
            }
        }
        ChipButton {
            objectName: "selectButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.viewModel.selecting && root.hasDocuments
            title: HomeTexts.select
            help: HomeTexts.selectHelp
            onClicked: root.viewModel.beginSelecting()
        }
        LayoutToggle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.viewModel.selecting && root.hasDocuments
            viewModel: root.viewModel
        }
        SearchBox {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.viewModel.selecting
            viewModel: root.viewModel
        }
    }
}

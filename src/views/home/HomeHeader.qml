import QtQuick
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The top of the home screen: the logo mark, the product title and the
// four actions, whose labels shorten when the full ones do not fit.
Item {
    id: root

    required property HomeViewModel viewModel
    readonly property var look: HomeStyle.look(Theme.appTheme)
    readonly property alias buttons: buttons

    signal newNote
    signal newRecording

    implicitHeight: 34 + Math.max(title.implicitHeight, buttons.implicitHeight, 26) + 20

    Row {
        x: 32
        y: 34
        height: parent.height - 54
        spacing: 14

        BauhausMark {
            size: 26
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: title
            readonly property font base: Theme.font(34, Font.Bold)
            anchors.verticalCenter: parent.verticalCenter
            text: HomeStyle.label(Theme.appTheme, HomeTexts.productTitle)
            font.family: base.family
            font.styleName: base.styleName
            font.weight: base.weight
            font.pixelSize: base.pixelSize
            font.letterSpacing: root.look.productTracking
            color: Theme.ink
        }
    }

    FitChoice {
        id: buttons
        objectName: "headerButtons"
        // Measured against the room it is given; the shown row itself sits at
        // the trailing edge.
        x: root.width - 32 - implicitWidth
        y: 34
        width: HomeStyle.headerButtonRoom(root.width, title.implicitWidth)
        height: parent.height - 54
        alternatives: [longRow, shortRow]
    }

    Component {
        id: longRow
        HeaderButtons {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            viewModel: root.viewModel
            importTitle: HomeTexts.importLong
            noteTitle: HomeTexts.noteLong
            recordTitle: HomeTexts.recordLong
            onNewNote: root.newNote()
            onNewRecording: root.newRecording()
        }
    }
    Component {
        id: shortRow
        HeaderButtons {
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            viewModel: root.viewModel
            importTitle: HomeTexts.importShort
            noteTitle: HomeTexts.noteShort
            recordTitle: HomeTexts.recordShort
            onNewNote: root.newNote()
            onNewRecording: root.newRecording()
        }
    }
}

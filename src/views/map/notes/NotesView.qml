import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// A document's written note as a readable page: the controls bar (when
// showsControls), then a scrolling column with the add-note row (when
// hasAddText), the overview, the sections, the next steps and the list of
// recordings and typed notes.
Item {
    id: root

    property string mapId
    property bool showsControls: true
    // Whether the page offers the add-note row; its button emits addText.
    property bool hasAddText: false
    signal addText

    readonly property real scale: NotesSettings.scale
    readonly property var look: notesModel.look(Theme.appTheme)
    readonly property real pageHeight: page.height + 64

    NotesViewModel {
        id: notesModel
        mapId: root.mapId
    }

    Loader {
        id: controls
        width: parent.width
        active: root.showsControls
        sourceComponent: NotesControlsBar {
            notes: notesModel
        }
    }

    Rectangle {
        id: rule
        anchors.top: controls.bottom
        width: parent.width
        height: root.showsControls ? 1 : 0
        visible: root.showsControls
        color: Theme.line
    }

    Flickable {
        id: scroller
        objectName: "notesScroller"
        anchors.top: rule.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: root.pageHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page
            x: NotesSettings.columnXFor(NotesSettings.centered, root.scale, scroller.width)
            y: 32
            width: NotesSettings.columnWidthFor(NotesSettings.centered, root.scale, scroller.width)
            spacing: 28 * root.scale

            AddNoteRow {
                visible: root.hasAddText
                width: page.width
                notes: notesModel
                onAddText: root.addText()
            }

            ThemeCard {
                objectName: "overviewCard"
                visible: notesModel.overview !== ""
                width: page.width
                height: overviewText.implicitHeight + 36
                fill: Theme.yellow
                lineWidth: root.look.overviewLineWidth

                NotesReadingText {
                    id: overviewText
                    x: 18
                    y: 18
                    width: parent.width - 36
                    text: notesModel.overview
                    font: Theme.font(17 * root.scale, Font.Normal)
                    lineSpacing: 4 * root.scale
                }
            }

            Repeater {
                model: notesModel.sections
                delegate: SectionBlock {
                    required property int index
                    required property var modelData
                    width: page.width
                    heading: modelData.heading
                    points: modelData.points
                    markerColor: notesModel.markerColor(Theme.appTheme, index)
                    scale: root.scale
                    look: root.look
                }
            }

            NextStepsCard {
                visible: notesModel.actionItems.length > 0
                width: page.width
                heading: notesModel.nextStepsHeading
                items: notesModel.actionItems
                scale: root.scale
                look: root.look
            }

            Rectangle {
                width: page.width
                height: root.look.listDividerHeight
                color: Theme.line
            }

            NotesSmallHeading {
                label: notesModel.listHeading
                scale: root.scale
                look: root.look
            }

            Column {
                id: recordingList
                objectName: "recordingList"
                width: page.width
                spacing: page.spacing
                Accessible.role: Accessible.List
                Accessible.name: notesModel.listHeading

                Repeater {
                    model: notesModel.recordings
                    delegate: RecordingRow {
                        id: row
                        required property var modelData
                        width: page.width
                        viewTop: scroller.contentY - page.y - recordingList.y - row.y
                        viewHeight: scroller.height
                        recordingId: modelData.id
                        dateText: modelData.date
                        metaText: modelData.meta
                        body: modelData.body
                        expanded: notesModel.expandedIds.indexOf(modelData.id) >= 0
                        scale: root.scale
                        onToggled: notesModel.toggleExpanded(modelData.id)
                        onShifted: delta => scroller.contentY += delta
                    }
                }
            }
        }
    }
}

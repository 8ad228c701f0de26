import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The About window's content: the mark, the name and the running version,
// what is new in the newest release, the older releases, and the footer
// with the credit and two links.
Rectangle {
    id: view

    readonly property AboutViewModel model: AboutViewModel {}

    implicitWidth: 560
    implicitHeight: 680
    color: Theme.paper

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            spacing: 16

            BauhausMark {
                size: 26
            }
            ColumnLayout {
                spacing: 4
                PanelText {
                    objectName: "title"
                    text: view.model.title
                    size: 30
                    weight: Font.Bold
                    tracking: Theme.modern ? 0 : 2
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(0.6 * base.pixelSize)
                    Layout.maximumWidth: view.width - 48 - 16 - 3 * 26 - 8
                    maximumLineCount: 1
                }
                PanelText {
                    objectName: "version"
                    text: view.model.versionLine
                    size: 13
                    weight: Font.Medium
                    color: Theme.muted
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.modern ? 1 : 3
            color: Theme.line
        }

        Flickable {
            id: history
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: releases.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: releases
                x: 24
                y: 24
                width: history.width - 48
                spacing: 18

                ColumnLayout {
                    visible: view.model.hasNewest
                    Layout.fillWidth: true
                    spacing: 12

                    Item {
                        implicitWidth: whatsNew.implicitWidth + 16
                        implicitHeight: whatsNew.implicitHeight + 8
                        ThemeCard {
                            anchors.fill: parent
                            fill: Theme.yellow
                            lineWidth: 2
                        }
                        PanelText {
                            id: whatsNew
                            anchors.centerIn: parent
                            text: view.model.whatsNewLabel
                            size: 13
                            weight: Font.Bold
                            tracking: Theme.modern ? 0 : 1.5
                        }
                    }
                    PanelText {
                        Layout.fillWidth: true
                        text: view.model.newestSummary
                        size: 18
                        weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 9
                        Repeater {
                            model: view.model.newestChanges
                            Item {
                                required property string modelData
                                Layout.fillWidth: true
                                implicitHeight: line.implicitHeight
                                PanelText {
                                    id: line
                                    x: 18
                                    width: parent.width - 18
                                    text: parent.modelData
                                    size: 13
                                    wrapMode: Text.Wrap
                                }
                                // Its bottom edge on the first line's baseline.
                                Rectangle {
                                    width: 8
                                    height: 8
                                    y: line.baselineOffset - 8
                                    color: Theme.blue
                                }
                            }
                        }
                    }
                }

                Repeater {
                    model: view.model.olderReleases
                    ColumnLayout {
                        id: release
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 6
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 6
                            implicitHeight: 1
                            color: Theme.line
                        }
                        PanelText {
                            text: release.modelData.version
                            size: 12
                            weight: Font.Bold
                            tracking: Theme.modern ? 0 : 1
                        }
                        PanelText {
                            Layout.fillWidth: true
                            text: release.modelData.summary
                            size: 12
                            weight: Font.Medium
                            wrapMode: Text.Wrap
                        }
                        Repeater {
                            model: release.modelData.changes
                            PanelText {
                                required property string modelData
                                Layout.fillWidth: true
                                text: modelData
                                size: 12
                                color: Theme.muted
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.modern ? 1 : 2
            color: Theme.line
        }

        FitChoice {
            id: footer
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            implicitHeight: shownItem ? shownItem.implicitHeight : 0
            alternatives: [
                Component {
                    RowLayout {
                        width: footer.width
                        spacing: 12
                        AboutCredit {}
                        Item {
                            Layout.fillWidth: true
                        }
                        AboutLinks {}
                    }
                },
                Component {
                    ColumnLayout {
                        width: footer.width
                        spacing: 12
                        AboutCredit {}
                        AboutLinks {}
                    }
                }
            ]
        }
    }

    component AboutCredit: ColumnLayout {
        spacing: 3
        Repeater {
            model: view.model.credits
            PanelText {
                required property string modelData
                text: modelData
                size: 11
                color: Theme.muted
            }
        }
    }

    component AboutLinks: Row {
        spacing: 12
        BlockButton {
            text: view.model.websiteText
            fill: Theme.paper
            textColor: Theme.ink
            ToolTip.visible: hovered
            ToolTip.text: view.model.websiteHelp
            ToolTip.delay: 500
            onClicked: Qt.openUrlExternally(view.model.websiteUrl)
        }
        BlockButton {
            text: view.model.supportText
            fill: Theme.ink
            textColor: Theme.paper
            ToolTip.visible: hovered
            ToolTip.text: view.model.supportHelp
            ToolTip.delay: 500
            onClicked: Qt.openUrlExternally(view.model.supportUrl)
        }
    }
}

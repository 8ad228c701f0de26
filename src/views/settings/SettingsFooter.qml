pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillory

// The version line and the product's links; the links take the largest of
// their label sizes whose row fits the column.
Column {
    id: footer

    spacing: 10

    SettingsLabel {
        text: SettingsPanel.versionLine
        size: 11
        weight: Font.Medium
        color: Theme.muted
    }

    Item {
        id: links
        width: footer.width
        height: rows.itemAt(shown) ? rows.itemAt(shown).height : 0

        readonly property int shown: {
            let widths = []
            for (let i = 0; i < rows.count; ++i)
                widths.push(rows.itemAt(i) ? rows.itemAt(i).implicitWidth : 0)
            return SettingsPanel.footerSizeIndex(widths, links.width)
        }

        Repeater {
            id: rows
            model: SettingsPanel.footerLinkSizes
            delegate: Row {
                id: row
                required property int index
                required property var modelData
                visible: index === links.shown
                spacing: 6

                Repeater {
                    model: SettingsPanel.footerLinks
                    delegate: Text {
                        id: link
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        font: Theme.font(row.modelData, Font.Medium)
                        color: Theme.ink
                        Accessible.role: Accessible.Link
                        Accessible.name: modelData.label
                        Accessible.description: modelData.help
                        Accessible.onPressAction: Qt.openUrlExternally(modelData.url)

                        HoverHandler {
                            id: hover
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: Qt.openUrlExternally(link.modelData.url)
                        }
                        ToolTip.visible: hover.hovered
                        ToolTip.delay: 500
                        ToolTip.text: modelData.help
                    }
                }
            }
        }
    }
}

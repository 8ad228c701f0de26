import QtQuick
import QtQuick.Controls.Basic
import Quillory

// Between the header's divider and the content: a blue progress strip while
// the document is processed, or a banner with the failure message and its
// buttons; nothing while idle.
Rectangle {
    id: root

    property var screen

    readonly property bool progress: screen.status === MindMapDetailViewModel.ProgressStatus
    readonly property bool banner: screen.status === MindMapDetailViewModel.BannerStatus

    visible: progress || banner
    implicitHeight: visible ? (progress ? strip.height : bannerRow.height) + 20 : 0
    color: banner && !screen.keptRecording ? Theme.red : Theme.blue

    Row {
        id: strip
        objectName: "progressStrip"
        visible: root.progress
        x: 28
        y: 10
        spacing: 10

        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.paper
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.screen.statusText
            font: Theme.font(13, Font.Bold)
            color: Theme.paper
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: bannerRow
        objectName: "banner"
        visible: root.banner
        x: 28
        y: 10
        width: root.width - 56
        height: Math.max(message.height, buttons.height)

        Text {
            id: message
            objectName: "bannerMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(Math.min(implicitWidth, bannerRow.width - buttons.width - 24), 0)
            text: root.screen.statusText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.font(13, Font.Medium)
            color: Theme.paper
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            BlockButton {
                objectName: "settingsButton"
                visible: root.screen.showsSettings
                text: root.screen.settingsLabel
                fill: Theme.paper
                textColor: Theme.ink
                onClicked: root.screen.openSettings()
            }
            BlockButton {
                objectName: "discardButton"
                text: root.screen.discardLabel
                fill: Theme.paper
                textColor: Theme.red
                ToolTip.visible: hovered
                ToolTip.text: root.screen.discardHelp
                ToolTip.delay: 500
                onClicked: root.screen.requestDiscard()
            }
            BlockButton {
                objectName: "retryButton"
                text: root.screen.retryLabel
                fill: Theme.ink
                textColor: Theme.paper
                onClicked: root.screen.retry()
            }
        }
    }
}

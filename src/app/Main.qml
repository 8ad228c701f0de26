import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// The main window: the menu bar and the root view. --screen NAME opens the
// root view in the named state (see ScreenRoute); "gallery" shows the
// shared controls instead.
ApplicationWindow {
    id: window
    title: "Quillory"
    width: 1100
    height: 720
    // The content is at least 900 × 600; the menu bar comes on top.
    minimumWidth: 900
    minimumHeight: 600 + (menuBar ? menuBar.height : 0)
    visible: true
    // The paper under every screen. As the window's colour it comes with
    // the clearing that starts each frame; an item of that colour under the
    // screens would have every pixel drawn again each frame, which without a
    // graphics card took about 3 ms of a keystroke's 13.
    color: Theme.paper

    property string screen: ""
    property string screenPart: ""
    // The About window, made the first time it opens. Naming its type here
    // would load its file with this one.
    readonly property Window aboutWindow: about.item as Window

    function openAbout() {
        about.active = true;
        // The window's type, and with it its open(), is unknown here.
        // qmllint disable type
        about.item.open();
        // qmllint enable type
    }

    ScreenRoute {
        id: route
        screen: window.screen
        part: window.screenPart
    }

    MenuCommands {
        id: commands
        // New Recording and Settings ask the root view.
        root: content.item ? (content.item as ContentView).model : null
    }

    menuBar: ThemeMenuBar {
        ThemeMenu {
            title: commands.fileMenuTitle
            ThemeMenuItem {
                objectName: "newRecordingItem"
                shortcutText: commands.newRecordingShortcut
                action: Action {
                    text: commands.newRecordingText
                    shortcut: commands.newRecordingShortcut
                    enabled: commands.newRecordingEnabled
                    onTriggered: commands.newRecording()
                }
            }
            ThemeMenuItem {
                objectName: "settingsItem"
                shortcutText: commands.settingsShortcut
                action: Action {
                    text: commands.settingsText
                    shortcut: commands.settingsShortcut
                    enabled: commands.settingsEnabled
                    onTriggered: commands.openSettings()
                }
            }
            ThemeMenuSeparator {}
            ThemeMenuItem {
                objectName: "quitItem"
                shortcutText: commands.quitShortcut
                action: Action {
                    text: commands.quitText
                    shortcut: commands.quitShortcut
                    onTriggered: Qt.quit()
                }
            }
        }
        ThemeMenu {
            title: commands.helpMenuTitle
            AboutMenuItem {
                objectName: "aboutItem"
                onTriggered: window.openAbout()
            }
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: !route.gallery
        sourceComponent: contentView
    }

    // The development gallery of shared controls.
    Loader {
        anchors.fill: parent
        source: route.gallery ? "qrc:/quillory/dev/Gallery.qml" : ""
        onLoaded: item.shownPart = window.screenPart
    }

    Component {
        id: contentView
        ContentView {
            objectName: "contentView"
            mapTab: route.mapTab
            mapAddsNote: route.mapAddsNote
            showsWidget: route.showsWidget
            recordingPart: route.part
            homePart: route.homePart
            Component.onCompleted: {
                route.apply(model)
                settled = true
            }
        }
    }

    Loader {
        id: about
        active: false
        source: "../views/update/about/AboutWindow.qml"
    }

    Component.onCompleted: if (route.opensAbout) openAbout()
}

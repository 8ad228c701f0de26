import QtQuick
import Quillory

// Holds a dialog while `shown`, fading it in and out over 0.15 s on the
// ease-out curve; the dialog is made anew at each showing.
Item {
    id: root

    property bool shown: false
    property Component component

    // A dialog asked for while the screen is being built shows at once.
    property bool built: false
    Component.onCompleted: Qt.callLater(() => root.built = true)

    KeyLayer.rank: KeyLayer.Dialog
    KeyLayer.active: shown
    visible: opacity > 0
    opacity: shown ? 1 : 0

    Behavior on opacity {
        enabled: root.built
        EaseOutAnimation {
            duration: 150
        }
    }

    Loader {
        anchors.fill: parent
        active: root.shown || root.opacity > 0
        sourceComponent: root.component
        // Focus and input belong to the dialog only while it is asked for.
        enabled: root.shown
    }
}

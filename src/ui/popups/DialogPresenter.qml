import QtQuick
import Quillory

// Shows a dialog while `shown` is set: it fades in when shown and fades out
// before it goes, on the ease-out curve. The dialog is made anew each time
// it is shown, and takes no input while it fades out.
Item {
    id: presenter

    property bool shown: false
    property Component sourceComponent
    property int duration: 150
    readonly property Item item: loader.item as Item

    enabled: shown
    KeyLayer.rank: KeyLayer.Dialog
    KeyLayer.active: shown
    visible: opacity > 0
    opacity: shown ? 1 : 0

    Behavior on opacity  {
        EaseOutAnimation {
            duration: presenter.duration
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: presenter.shown || presenter.opacity > 0
        sourceComponent: presenter.sourceComponent
    }

    onShownChanged: {
        // Shown again while the last one still fades out: a fresh dialog.
        if (shown && loader.item) {
            loader.active = false;
            loader.active = Qt.binding(() => presenter.shown || presenter.opacity > 0);
        }
    }
}

import QtQuick
import Quillory

// A layer that exists while `shown`, fading in and out over `duration` ms
// on the ease-out curve (at once with 0).
Loader {
    id: layer

    property bool shown: false
    property int duration: 0
    // Off while the window's first state is set up, which shows at once.
    property bool animated: true
    // The root view a layer loaded from a file reads its state from and
    // reports to; the loader is that file's context object, which is how the
    // file sees this property.
    property Item contentView: null

    opacity: shown ? 1 : 0
    active: shown || opacity > 0
    visible: opacity > 0

    // Makes the item anew, if there is one.
    function rebuild() {
        if (!item)
            return;
        const file = source;
        source = "";
        source = file;
    }

    Behavior on opacity {
        enabled: layer.animated && layer.duration > 0
        EaseOutAnimation {
            duration: layer.duration
        }
    }
}

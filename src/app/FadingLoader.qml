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

    opacity: shown ? 1 : 0
    active: shown || opacity > 0
    visible: opacity > 0

    // Makes the item anew, if there is one.
    function rebuild() {
        if (!item)
            return;
        const component = sourceComponent;
        sourceComponent = null;
        sourceComponent = component;
    }

    Behavior on opacity {
        enabled: layer.animated && layer.duration > 0
        EaseOutAnimation {
            duration: layer.duration
        }
    }
}

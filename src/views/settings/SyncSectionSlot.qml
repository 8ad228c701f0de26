import QtQuick
import Quillory

// Where the Cloud Sync section stands in the settings view, after a
// section rule. Empty until that section exists; an empty slot takes no
// room.
Column {
    id: slot

    default property alias section: body.data

    visible: body.children.length > 0
    spacing: 18

    SectionRule {
        width: slot.width
    }
    Item {
        id: body
        width: slot.width
        height: childrenRect.height
    }
}

import QtQuick
import Quillory

// Where the Updates section stands in the settings view. Empty until that
// section exists; an empty slot takes no room.
Item {
    visible: children.length > 0
    height: childrenRect.height
}

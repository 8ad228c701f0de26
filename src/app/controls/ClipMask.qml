import QtQuick
import Qt5Compat.GraphicalEffects

// ThemeClip's layer effect, in a file of its own so that graphical effects
// load only once a theme clips. Made in ThemeClip's context: `mask` is its.
OpacityMask {
    maskSource: mask
}

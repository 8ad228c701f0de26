import QtQuick
import Qt5Compat.GraphicalEffects

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// ThemeClip's layer effect, in a file of its own so that graphical effects
// load only once a theme clips. Made in ThemeClip's context: `mask` is its.
OpacityMask {
    maskSource: mask
}

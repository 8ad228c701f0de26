/*
 * Builds the complete button style for a theme in one value, starting from the defaults and
 * setting only what the theme needs. Press feedback therefore differs: Modern fades the button to
 * 0.7, while the other branch keeps it opaque and sets an offset of 2.
 */
#include "ui/theme/BlockButtonStyle.h"

#include "ui/theme/FontService.h"
#include "ui/theme/ThemeColors.h"

BlockButtonStyle BlockButtonStyle::forTheme(AppTheme theme, FontStyle style, bool stretch) {
    BlockButtonStyle s;
    if (theme == AppTheme::Modern) {
        s.font = themeFont(style, 13, QFont::DemiBold);
        // A stretched button takes the smaller side padding of 8 in both branches.
        s.horizontalPadding = stretch ? 8 : 14;
        s.verticalPadding = 8;
        s.radius = 10;
        s.borderColor = ThemeColors::grey(theme, 235.0 / 255.0);
        s.borderWidth = 1;
        s.pressedOpacity = 0.7;
    } else {
        s.font = themeFont(style, 14, QFont::Bold);
        s.upperCase = true;
        s.letterSpacing = 1.2;
        s.horizontalPadding = stretch ? 8 : 18;
        s.verticalPadding = 11;
        s.borderColor = ThemeColors::ink(theme);
        s.borderWidth = 3;
        s.pressedOffset = 2;
    }
    return s;
}

// Must agree with the upperCase that forTheme sets, as the theme is tested here separately.
QString BlockButtonStyle::label(AppTheme theme, const QString &text) {
    return theme == AppTheme::Modern ? text : text.toUpper();
}

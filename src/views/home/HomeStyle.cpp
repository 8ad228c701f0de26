/*
 * Answers QML's questions about the home screen's look, passing most of them on to HomeLook,
 * HomeRules and CardRules and working out the card height, label colour and title overflow itself.
 * It holds no state, so each answer follows from the arguments.
 */
#include "views/home/HomeStyle.h"

#include "ui/theme/ThemeColors.h"
#include "views/home/CardRules.h"
#include "views/home/HomeRules.h"

#include <algorithm>

HomeLook HomeStyle::look(AppTheme theme) {
    return HomeLook::forTheme(theme);
}

int HomeStyle::miniMapBarLimit() {
    return CardRules::miniMapBarLimit;
}

QString HomeStyle::label(AppTheme theme, const QString &text) {
    return HomeLook::forTheme(theme).upperCase ? text.toUpper() : text;
}

qreal HomeStyle::headerButtonRoom(qreal headerWidth, qreal titleWidth) {
    return HomeRules::headerButtonRoom(headerWidth, titleWidth);
}

qreal HomeStyle::cardTextHeight(qreal titleLineHeight, qreal metaLineHeight,
                                qreal statusLineHeight) {
    // Line heights of 20, 16 and 18 give 40 + 6 + 16 + 6 + 18 = 86, and with 14 above and below,
    // 114. Content under 64 falls back to the floor of 92.
    const qreal content = 2 * titleLineHeight + 6 + metaLineHeight + 6 + statusLineHeight;
    return std::max<qreal>(92, content + 2 * 14);
}

QColor HomeStyle::toneColor(AppTheme theme, const QString &tone) {
    // Any name other than "red", an empty one included, gives blue.
    return tone == QLatin1String("red") ? ThemeColors::red(theme) : ThemeColors::blue(theme);
}

bool HomeStyle::titleOverflows(const QString &title) {
    // One mark above or below a letter stays within the font's line; two
    // or more in a row pile up past it.
    int run = 0;
    for (const QChar c : title) {
        // A base letter starts the count again, so marks spread over several letters never add up.
        run = c.isMark() ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

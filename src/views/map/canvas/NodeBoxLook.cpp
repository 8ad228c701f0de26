/*
 * Chooses fonts, colours and lengths for a node's box from theme, depth and branch. The root, the
 * first level and deeper nodes each have their own style, and the deeper one differs most between
 * themes. The QML singleton at the end only forwards to the same static functions, so QML and C++
 * callers get equal results.
 */
#include "views/map/canvas/NodeBoxLook.h"

#include "ui/theme/FontService.h"
#include "ui/theme/ThemeColors.h"

NodeBoxLook NodeBoxLook::of(AppTheme theme, FontStyle style, qint64 depth, qint64 branch,
                            qreal zoom) {
    const bool modern = theme == AppTheme::Modern;
    // A negative branch means no branch colour, and the theme's ink and paper take its place.
    const ThemeSwatch swatch =
        branch >= 0 ? ThemeColors::branchSwatch(theme, int(branch))
                    : ThemeSwatch{ThemeColors::ink(theme), ThemeColors::paper(theme)};
    NodeBoxLook look;
    // Any depth of 0 or less counts as the root. Lengths scale with the zoom, so its padding of 16
    // is 32 at zoom 2.
    if (depth <= 0) {
        look.font = themeFont(style, 18 * zoom, QFont::Bold);
        look.textColor = ThemeColors::paper(theme);
        look.fill = ThemeColors::ink(theme);
        look.padding = 16 * zoom;
        look.radius = modern ? 8 * zoom : 0;
        look.upperCase = !modern;
    } else if (depth == 1) {
        look.font = themeFont(style, 15 * zoom, QFont::Bold);
        look.textColor = swatch.text;
        look.fill = swatch.fill;
        look.padding = 14 * zoom;
        look.radius = modern ? 8 * zoom : 0;
        // The modern border is clear: nothing of it shows.
        if (!modern) {
            look.borderColor = ThemeColors::ink(theme);
            look.borderWidth = 3 * zoom;
        }
    } else if (modern) {
        look.font = themeFont(style, 13 * zoom, QFont::Medium);
        look.textColor = swatch.text;
        look.fill = swatch.fill;
        look.padding = 12 * zoom;
        look.radius = 8 * zoom;
    } else {
        // Outside the modern theme a deep node has a paper fill, and its branch colour appears
        // only in the bar.
        look.font = themeFont(style, 13 * zoom, QFont::Medium);
        look.textColor = ThemeColors::ink(theme);
        look.fill = ThemeColors::paper(theme);
        look.padding = 10 * zoom;
        look.borderColor = ThemeColors::line(theme);
        look.borderWidth = 2 * zoom;
        look.barWidth = 8 * zoom;
        look.barColor = swatch.fill;
    }
    return look;
}

QString NodeBoxLook::labelText(AppTheme theme, const QString &label, qint64 depth) {
    // Changes only the root's label, and only in the Vintage theme; other labels are returned as
    // they are.
    return depth <= 0 && theme == AppTheme::Vintage ? label.toUpper() : label;
}

NodeBoxLook NodeBoxStyles::look(AppearanceNames::AppTheme theme, AppearanceNames::FontStyle style,
                                int depth, int branch, qreal zoom) {
    return NodeBoxLook::of(theme, style, depth, branch, zoom);
}

QString NodeBoxStyles::text(AppearanceNames::AppTheme theme, const QString &label, int depth) {
    return NodeBoxLook::labelText(theme, label, depth);
}

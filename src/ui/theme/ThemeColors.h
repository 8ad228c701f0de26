#pragma once

#include "model/AppTheme.h"
#include "ui/theme/ThemeSwatch.h"

#include <QColor>
#include <QList>

#include <optional>

// The named colours and cover palettes of both themes, as plain functions of
// the theme; the Theme singleton answers them for the store's active theme.
namespace ThemeColors {

QColor ink(AppTheme theme);
QColor paper(AppTheme theme);
QColor muted(AppTheme theme);
QColor line(AppTheme theme);
QColor outline(AppTheme theme);
QColor yellow(AppTheme theme);
QColor blue(AppTheme theme);
QColor red(AppTheme theme);
QColor scrim(AppTheme theme);
// A modern grey of the level (0 to 1); the ink in the vintage theme.
QColor grey(AppTheme theme, qreal level);

const QList<QColor> &vintagePalette();
const QList<ThemeSwatch> &modernPalette();

int swatchCount(AppTheme theme);
// The relative luminance of an sRGB colour.
qreal luminance(const QColor &color);
// Ink on light fills (luminance above 0.22), paper on the others.
QColor contrastText(AppTheme theme, const QColor &fill);
// The palette swatch of an index; any index wraps into the palette, a
// negative one (only a damaged document holds one) counting from its end.
ThemeSwatch swatch(AppTheme theme, int index);
// A document's chosen colour for the theme, else its place in the list. A
// stored index of any size is reduced into the palette, as the rename
// dialog reduces it, so a card and its dialog show the same colour.
ThemeSwatch coverSwatch(AppTheme theme, std::optional<qint64> coverColor,
                        std::optional<qint64> coverColorModern, int position);
ThemeSwatch branchSwatch(AppTheme theme, int index);

} // namespace ThemeColors

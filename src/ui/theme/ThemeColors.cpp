/*
 * Computes colours from the theme passed in, with no state but two constant palettes built on
 * first use. The swatch functions reduce an index into a palette or a short list of fills. Modern
 * swatches bring their own text colour; vintage ones start as a bare fill, for which contrastText
 * picks ink or paper by luminance.
 */
#include "ui/theme/ThemeColors.h"

#include <cmath>

namespace ThemeColors {

namespace {

bool isModern(AppTheme theme) {
    return theme == AppTheme::Modern;
}

// A C++ remainder keeps the sign of the dividend: with a count of 22, index -1 gives -1 and then
// 21, while 23 gives 1. The count must be above 0.
int wrap(int index, int count) {
    const int j = index % count;
    return j < 0 ? j + count : j;
}

// Undoes the sRGB transfer curve of a channel from 0 to 1, since luminance is a weighted sum of
// linear light.
qreal linear(qreal c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor ink(AppTheme theme) {
    return isModern(theme) ? QColor(10, 10, 10) : QColor(17, 17, 17);
}

QColor paper(AppTheme theme) {
    return isModern(theme) ? QColor(255, 255, 255) : QColor(244, 239, 229);
}

QColor muted(AppTheme theme) {
    return isModern(theme) ? QColor(115, 115, 115) : QColor::fromRgbF(0.55f, 0.53f, 0.50f);
}

QColor grey(AppTheme theme, qreal level) {
    if (!isModern(theme))
        return ink(theme);
    const float l = float(qBound(0.0, level, 1.0));
    return QColor::fromRgbF(l, l, l);
}

QColor line(AppTheme theme) {
    // The vintage theme ignores the level, so there this is plain ink, as is outline.
    return grey(theme, 235.0 / 255.0);
}

QColor outline(AppTheme theme) {
    return grey(theme, 163.0 / 255.0);
}

QColor yellow(AppTheme theme) {
    return isModern(theme) ? QColor(255, 240, 133) : QColor(245, 194, 25);
}

QColor blue(AppTheme theme) {
    return isModern(theme) ? QColor(37, 99, 235) : QColor(28, 74, 158);
}

QColor red(AppTheme theme) {
    return isModern(theme) ? QColor(239, 68, 68) : QColor(214, 45, 41);
}

QColor scrim(AppTheme theme) {
    QColor color = isModern(theme) ? QColor(0, 0, 0) : ink(theme);
    color.setAlphaF(isModern(theme) ? 0.18f : 0.35f);
    return color;
}

const QList<QColor> &vintagePalette() {
    // Stored indices are positions in this list, so reordering it or changing its length recolours
    // existing documents.
    static const QList<QColor> palette{
        {204, 30, 81},  {31, 111, 107},  {245, 182, 41}, {232, 154, 174}, {142, 42, 42},
        {90, 62, 142},  {111, 168, 214}, {214, 45, 41},  {60, 122, 58},   {245, 194, 25},
        {225, 46, 125}, {232, 112, 42},  {66, 42, 110},  {19, 92, 165},   {216, 48, 50},
        {17, 144, 170}, {138, 143, 44},  {201, 150, 42}, {30, 30, 30},    {44, 138, 76},
        {28, 74, 158},  {236, 83, 38}};
    return palette;
}

const QList<ThemeSwatch> &modernPalette() {
    static const QList<ThemeSwatch> palette{
        {{190, 219, 255}, {25, 60, 184}}, {{255, 214, 167}, {159, 45, 0}},
        {{216, 249, 153}, {60, 99, 0}},   {{243, 232, 255}, {152, 16, 250}},
        {{255, 240, 133}, {137, 75, 0}},  {{162, 244, 253}, {0, 95, 120}},
        {{255, 204, 211}, {165, 0, 54}}};
    return palette;
}

int swatchCount(AppTheme theme) {
    return isModern(theme) ? int(modernPalette().size()) : int(vintagePalette().size());
}

qreal luminance(const QColor &color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor contrastText(AppTheme theme, const QColor &fill) {
    // Vintage yellow, at about 0.58, takes ink; vintage red, about 0.16, and blue, about 0.08,
    // take paper.
    return luminance(fill) > 0.22 ? ink(theme) : paper(theme);
}

ThemeSwatch swatch(AppTheme theme, int index) {
    const int j = wrap(index, swatchCount(theme));
    if (isModern(theme))
        return modernPalette().at(j);
    const QColor fill = vintagePalette().at(j);
    return {fill, contrastText(theme, fill)};
}

ThemeSwatch coverSwatch(AppTheme theme, std::optional<qint64> coverColor,
                        std::optional<qint64> coverColorModern, int position) {
    // An index set only for the other theme is not used: position decides then.
    const std::optional<qint64> chosen = isModern(theme) ? coverColorModern : coverColor;
    const qint64 count = swatchCount(theme);
    // Reduced before narrowing to int: 4294967298 gives 6 in the palette of 22, where casting
    // first would give 2.
    const qint64 j = chosen.value_or(position) % count;
    return swatch(theme, int(j < 0 ? j + count : j));
}

ThemeSwatch branchSwatch(AppTheme theme, int index) {
    // The 7 is the size of modernPalette; a larger number could index past its end.
    if (isModern(theme))
        return modernPalette().at(wrap(index, 7));
    const QColor fills[] = {red(theme), blue(theme), yellow(theme)};
    // Index 4 gives 1, blue; -1 gives 2, yellow.
    const QColor fill = fills[wrap(index, 3)];
    return {fill, contrastText(theme, fill)};
}

} // namespace ThemeColors

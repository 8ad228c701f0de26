/*
 * Maps each font style to its shown name and its face through one constant table, which both
 * lookups index with the enum's value. A new style therefore needs its row at the matching
 * position. A missing row still compiles: the array's last entries are then filled with null
 * pointers.
 */
#include "ui/theme/FontStyles.h"

#include <array>

namespace {

struct StyleRow {
    const char *displayName;
    FontFace::Kind kind;
    const char *face;
};

using K = FontFace::Kind;

// In the order of FontStyle.
constexpr std::array<StyleRow, fontStyleCount> styleTable{{
    {"Clean & clear", K::PostScript, "InterTight-Regular"},
    {"Geometric", K::Family, "Futura"},
    {"Smooth", K::Family, "Switzer Variable"},
    {"Classic light", K::PostScript, "HelveticaNeue-Light"},
    {"Confident", K::PostScript, "Ronzino-Regular"},
    {"Airy", K::PostScript, "LinearGrotesk-Light"},
    {"Editorial serif", K::PostScript, "Advercase-Regular"},
    {"Strong grotesk", K::PostScript, "KMR-Waldenburg-Normal"},
    {"Sharp & modern", K::Family, "Clash Grotesk Variable"},
    {"Featherweight", K::PostScript, "StackSansText-ExtraLight"},
    {"Modern geometric", K::Family, "Satoshi Variable"},
    {"Friendly", K::PostScript, "GoogleSans-Regular"},
    {"Elegant serif", K::PostScript, "Gambarino-Regular"},
    {"Rounded", K::PostScript, "Outfit-Regular"},
    {"Monospace", K::SystemMonospaced, ""},
}};

} // namespace

QString displayName(FontStyle style) {
    // The index is not checked, so the style must be below fontStyleCount.
    return QString::fromUtf8(styleTable[size_t(style)].displayName);
}

FontFace fontFace(FontStyle style) {
    const StyleRow &row = styleTable[size_t(style)];
    // Faces are read as Latin-1, unlike the UTF-8 display names.
    return {row.kind, QString::fromLatin1(row.face)};
}

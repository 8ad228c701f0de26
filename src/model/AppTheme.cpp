/*
 * Converts themes and font styles to and from the texts kept in the settings, with a fallback for
 * every text it doesn't know.
 */
#include "model/AppTheme.h"

#include "model/AppSettings.h"

#include <array>

namespace {

// Indexed by the enumerator's value, so the order must match FontStyle: "parma" is at index 7, as
// is FontStyle::Parma. A style added in the middle needs its name at the same place.
constexpr std::array<const char *, fontStyleCount> styleNames{
    "milano", "torino", "como",  "bologna", "verona",  "firenze", "venezia", "parma",
    "siena",  "roma",   "lucca", "amalfi",  "trieste", "capri",   "genova"};

} // namespace

QString rawValue(AppTheme theme) {
    return theme == AppTheme::Modern ? QStringLiteral("modern") : QStringLiteral("vintage");
}

QString rawValue(FontStyle style) {
    return QString::fromLatin1(styleNames[size_t(style)]);
}

std::optional<FontStyle> fontStyleFromRawValue(const QString &text) {
    for (size_t i = 0; i < styleNames.size(); ++i) {
        if (text == QLatin1String(styleNames[i]))
            return FontStyle(i);
    }
    return std::nullopt;
}

AppTheme loadAppTheme() {
    return AppSettings::shared().appTheme() == QLatin1String("modern") ? AppTheme::Modern
                                                                       : AppTheme::Vintage;
}

FontStyle loadFontStyle(AppTheme theme) {
    const AppSettings &settings = AppSettings::shared();
    const QString text =
        theme == AppTheme::Modern ? settings.fontStyleModern() : settings.fontStyle();
    // The older names below map to the same style in both themes; this fallback serves only texts
    // that match nothing, so an empty one gives Parma for modern and Torino for vintage.
    const FontStyle fallback = theme == AppTheme::Modern ? FontStyle::Parma : FontStyle::Torino;
    if (text == QLatin1String("bold"))
        return FontStyle::Torino;
    if (text == QLatin1String("modern"))
        return FontStyle::Milano;
    if (text == QLatin1String("mono"))
        return FontStyle::Genova;
    return fontStyleFromRawValue(text).value_or(fallback);
}

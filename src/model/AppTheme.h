#pragma once

#include <QObject>
#include <QString>

// The two visual themes and the fifteen font styles, with their raw values
// as kept in the user defaults. Exposed to QML as enumerations.
class AppearanceNames : public QObject {
    Q_OBJECT
public:
    enum class AppTheme { Vintage, Modern };
    Q_ENUM(AppTheme)

    enum class FontStyle {
        Milano,
        Torino,
        Como,
        Bologna,
        Verona,
        Firenze,
        Venezia,
        Parma,
        Siena,
        Roma,
        Lucca,
        Amalfi,
        Trieste,
        Capri,
        Genova
    };
    Q_ENUM(FontStyle)
};

using AppTheme = AppearanceNames::AppTheme;
using FontStyle = AppearanceNames::FontStyle;

inline constexpr int fontStyleCount = 15;

QString rawValue(AppTheme theme);
QString rawValue(FontStyle style);
// The style whose raw value is text, if any (older names are not accepted
// here; see loadFontStyle).
std::optional<FontStyle> fontStyleFromRawValue(const QString &text);

// Reads "appTheme": modern only for exactly "modern", else vintage.
AppTheme loadAppTheme();
// Reads "fontStyle" (vintage) or "fontStyleModern" (modern), accepting the
// older values "bold", "modern" and "mono"; the theme's default otherwise.
FontStyle loadFontStyle(AppTheme theme);

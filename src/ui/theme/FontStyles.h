#pragma once

#include "model/AppTheme.h"

#include <QString>

// The kind of face a font style asks for.
struct FontFace {
    enum class Kind { PostScript, Family, SystemMonospaced };
    Kind kind = Kind::SystemMonospaced;
    QString name; // PostScript name or family name; empty for the monospaced design

    friend bool operator==(const FontFace &, const FontFace &) = default;
};

// The name shown for a style in the font choice.
QString displayName(FontStyle style);
FontFace fontFace(FontStyle style);

#pragma once

#include "model/AppTheme.h"
#include "platform/fonts/FontPlatform.h"
#include "ui/theme/FontStyles.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Turns a font style, a size and a weight into a font, caching every font it
// builds (missing faces fall back to the system font, and the fallback is
// cached too). Sizes are pixel sizes: one point is one logical pixel.
// Main thread only.
class FontService {
public:
    explicit FontService(FontPlatform &platform);

    // The application's service on the real font library.
    static FontService &shared();

    QFont themeFont(FontStyle style, qreal size, QFont::Weight weight);
    // The member of a family nearest to the weight (heavier on a tie, the
    // earlier of equal weights; italics only when there is nothing else).
    std::optional<QFont> variableFont(const QString &family, QFont::Weight weight, qreal size);
    // Registers the font files among the application's resources: the .ttf
    // and .otf files at the top of root and in its folder "Fonts".
    void registerFonts(const QString &root = QStringLiteral(":"));
    // Has Qt Quick draw the text made from then on as the desktop draws
    // text: hinted glyph images from the font rasterizer rather than
    // distance fields. Without a graphics card, distance fields make about a
    // third of the work of a home screen frame, and glyph images take a
    // fraction of that; at the sizes the views use they are also the
    // sharper. Text that is drawn scaled or turned asks for distance fields
    // itself. Call before the views are made.
    static void useDesktopTextRendering();

    // The font manager's weight class of a font weight (5 regular, 9 bold).
    static int weightClass(QFont::Weight weight);
    // The size a style is drawn at: whole points, halves to the even one.
    static qreal finalSize(FontStyle style, qreal size);
    // The cache key of a face at a weight and a final size; empty when the
    // face is not cached.
    static QString cacheKey(const FontFace &face, QFont::Weight weight, qreal finalSize);
    // Where registerFonts looks, in its order, each file once.
    static QStringList fontFileLocations(const QString &root);

    qsizetype cachedCount() const { return m_cache.size(); }

private:
    FontPlatform &m_platform;
    QHash<QString, QFont> m_cache;
};

// The font of a style: FontService::shared().themeFont.
QFont themeFont(FontStyle style, qreal size, QFont::Weight weight);

/*
 * Font requests run through themeFont: the size is scaled and rounded, the style becomes a face,
 * and the cache is searched before the platform builds anything. Family faces get a member chosen
 * by weight, PostScript faces are created by name and checked. The free function at the end uses
 * the shared service and so its single cache. Registering files leaves that cache alone, so fonts
 * must be registered before the first request for them, or an earlier fallback stays in use.
 */
#include "ui/theme/FontService.h"

#include "platform/fonts/FontLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>

#include <cmath>
#include <cstdlib>

FontService::FontService(FontPlatform &platform) : m_platform(platform) {}

FontService &FontService::shared() {
    static FontService service(FontLibrary::shared());
    return service;
}

int FontService::weightClass(QFont::Weight weight) {
    switch (weight) {
    case QFont::Thin:
    case QFont::ExtraLight:
    case QFont::Light:
        return 3;
    case QFont::Medium:
        return 6;
    case QFont::DemiBold:
        return 8;
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black:
        return 9;
    // Normal lands here, as does a numeric weight between the named ones.
    default:
        return 5;
    }
}

qreal FontService::finalSize(FontStyle style, qreal size) {
    // Scaling comes before rounding: Genova at 16 gives 14.4, then 14, while another style at 12.5
    // gives 12.
    const qreal scaled = style == FontStyle::Genova ? size * 0.9 : size;
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    return std::nearbyint(scaled);
}

QString FontService::cacheKey(const FontFace &face, QFont::Weight weight, qreal finalSize) {
    const QString sizeText = QString::number(finalSize, 'f', 1);
    switch (face.kind) {
    case FontFace::Kind::PostScript:
        // The weight is left out because the PostScript name alone decides the font, as in
        // "InterTight-Regular|14.0".
        return face.name + QLatin1Char('|') + sizeText;
    case FontFace::Kind::Family:
        // Bold and Black share a weight class but still get separate entries, since the key holds
        // the raw weight.
        return face.name + QLatin1Char('|') + QString::number(int(weight)) + QLatin1Char('|') +
               sizeText;
    case FontFace::Kind::SystemMonospaced:
        break;
    }
    return {};
}

QFont FontService::themeFont(FontStyle style, qreal size, QFont::Weight weight) {
    const qreal final = finalSize(style, size);
    const FontFace face = fontFace(style);
    // Returns ahead of the cache, whose key would be empty here, and ignores the requested weight.
    if (face.kind == FontFace::Kind::SystemMonospaced)
        return m_platform.monospacedSystemFont(final, QFont::Light);

    const QString key = cacheKey(face, weight, final);
    if (const auto cached = m_cache.constFind(key); cached != m_cache.constEnd())
        return *cached;

    QFont font;
    if (face.kind == FontFace::Kind::Family) {
        // The argument of value_or is evaluated first, so fontByName runs on each family miss,
        // even when a member was found.
        font = variableFont(face.name, weight, final)
                   .value_or(m_platform.fontByName(face.name, final));
    } else {
        const FontPlatform::Created created = m_platform.createFont(face.name, final);
        // A font whose PostScript name differs from the requested one is a substitute and gives
        // way to the system font.
        font = created.postScriptName == face.name ? created.font : m_platform.systemFont(final);
    }
    m_cache.insert(key, font);
    return font;
}

std::optional<QFont> FontService::variableFont(const QString &family, QFont::Weight weight,
                                               qreal size) {
    const int target = weightClass(weight);
    const QList<FontPlatform::Member> all = m_platform.familyMembers(family);
    QList<FontPlatform::Member> members;
    for (const FontPlatform::Member &member : all) {
        // Bit 0 of the traits marks an italic; a member without traits counts as upright.
        if (!member.traits || (*member.traits & 1) == 0)
            members.append(member);
    }
    if (members.isEmpty())
        members = all;
    if (members.isEmpty())
        return std::nullopt;

    const auto weightOf = [](const FontPlatform::Member &member) {
        return member.weightClass.value_or(5);
    };
    // Points into `members`, which must not change from here on.
    const FontPlatform::Member *best = &members.first();
    for (const FontPlatform::Member &member : members) {
        const int distance = std::abs(weightOf(member) - target);
        const int bestDistance = std::abs(weightOf(*best) - target);
        // For Medium (6), members of 5 and 7 are both 1 away, and 7 wins.
        if (distance < bestDistance ||
            (distance == bestDistance && weightOf(member) > weightOf(*best)))
            best = &member;
    }
    // No second-best member is tried; themeFont falls back to fontByName.
    if (!best->postScriptName)
        return std::nullopt;
    return m_platform.fontWithName(*best->postScriptName, size);
}

QStringList FontService::fontFileLocations(const QString &root) {
    QStringList locations;
    for (const QString &folder : {root, root + QStringLiteral("/Fonts")}) {
        const QDir dir(folder);
        for (const char *extension : {"*.ttf", "*.otf"}) {
            const QFileInfoList files = dir.entryInfoList({QLatin1String(extension)}, QDir::Files,
                                                          QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &file : files) {
                const QString canonical = file.canonicalFilePath();
                // The canonical path is empty when it can't be resolved, so the path as found
                // stands in. Comparing resolved paths lists a file reached through two links once.
                const QString location = canonical.isEmpty() ? file.filePath() : canonical;
                if (!locations.contains(location))
                    locations.append(location);
            }
        }
    }
    return locations;
}

void FontService::registerFonts(const QString &root) {
    for (const QString &location : fontFileLocations(root))
        m_platform.registerFontFile(location);
}

void FontService::useDesktopTextRendering() {
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

QFont themeFont(FontStyle style, qreal size, QFont::Weight weight) {
    return FontService::shared().themeFont(style, size, weight);
}

/*
 * Answers the QML settings panel's questions about wording, choices, theme look and sizes through
 * static functions that keep no state between calls. Most words come from SettingsTexts, and
 * theme-dependent drawing values come from SettingsLook. The layout functions take lengths from
 * the caller and return one held within limits. The footer takes two steps: the caller works out
 * the link row's width at each size in footerLinkSizes, then footerSizeIndex picks among them.
 */
#include "views/settings/SettingsPanel.h"

#include "views/settings/SettingsTexts.h"

#include "BuildInfo.h"

#include <QColor>
#include <QFontDatabase>
#include <QVariantMap>

#include <algorithm>

QString SettingsPanel::settingsTitle() {
    return SettingsTexts::settingsTitle();
}
QString SettingsPanel::closeLabel() {
    return QStringLiteral("\u2715");
}
QString SettingsPanel::closeHelp() {
    return SettingsTexts::close();
}
QString SettingsPanel::themeHeading() {
    return SettingsTexts::theme();
}
QString SettingsPanel::fontHeading() {
    return SettingsTexts::font();
}

QVariantList SettingsPanel::themes() {
    return {int(AppTheme::Vintage), int(AppTheme::Modern)};
}

QVariantList SettingsPanel::fontStyles() {
    QVariantList styles;
    // Relies on the style values running from 0 to fontStyleCount - 1 without gaps.
    for (int i = 0; i < fontStyleCount; ++i)
        styles.append(i);
    return styles;
}

QString SettingsPanel::versionText() {
    const QString version = QString::fromUtf8(BuildInfo::version);
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QString SettingsPanel::versionLine() {
    return SettingsTexts::versionLine(versionText());
}

QVariantList SettingsPanel::footerLinks() {
    QVariantList links;
    for (const SettingsTexts::FooterLink &link : SettingsTexts::footerLinks())
        links.append(QVariantMap{{QStringLiteral("label"), link.label},
                                 {QStringLiteral("help"), link.help},
                                 {QStringLiteral("url"), link.url}});
    return links;
}

QVariantList SettingsPanel::footerLinkSizes() {
    // Largest first, because footerSizeIndex stops at the first size that fits.
    return {11, 10, 9};
}

QFont SettingsPanel::keyFieldFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A pixel size replaces the system font's own size, so the field keeps its height whatever
    // that size is.
    font.setPixelSize(13);
    return font;
}

SettingsLook SettingsPanel::look(AppTheme theme) {
    return SettingsLook::of(theme);
}

QString SettingsPanel::label(AppTheme theme, const QString &text) {
    return SettingsLook::of(theme).upperCase ? text.toUpper() : text;
}

QString SettingsPanel::themeName(AppTheme theme) {
    return SettingsTexts::themeName(theme);
}
QString SettingsPanel::themeCaption(AppTheme theme) {
    return SettingsTexts::themeCaption(theme);
}
QString SettingsPanel::fontCaption(AppTheme theme) {
    return SettingsTexts::fontCaption(theme);
}
QString SettingsPanel::fontCellName(FontStyle style) {
    return SettingsTexts::fontCellName(style);
}

// Both maps must carry the same keys, since a key missing from one would read as undefined in QML
// for that theme.
QVariantMap SettingsPanel::preview(AppTheme theme) {
    auto shape = [](const char *kind, int r, int g, int b) {
        return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("color"), QColor(r, g, b)}};
    };
    if (theme == AppTheme::Modern)
        return {{QStringLiteral("radius"), 7},
                {QStringLiteral("card"), QColor(255, 255, 255)},
                {QStringLiteral("border"), QColor(235, 235, 235)},
                {QStringLiteral("borderWidth"), 1},
                {QStringLiteral("shadowOpacity"), 0.08},
                {QStringLiteral("shapes"),
                 QVariantList{shape("circle", 190, 219, 255), shape("rounded", 216, 249, 153),
                              shape("rounded", 255, 204, 211)}}};
    return {{QStringLiteral("radius"), 0},
            {QStringLiteral("card"), QColor(244, 239, 229)},
            {QStringLiteral("border"), QColor(17, 17, 17)},
            {QStringLiteral("borderWidth"), 2},
            {QStringLiteral("shadowOpacity"), 0.0},
            {QStringLiteral("shapes"),
             QVariantList{shape("circle", 214, 45, 41), shape("square", 28, 74, 158),
                          shape("triangle", 245, 194, 25)}}};
}

// There is one gap fewer than there are columns: 320 wide with 3 columns 10 apart gives (320 - 20)
// / 3 = 100. No columns gives 0 instead of a division by zero, and gaps wider than the space give
// 0 instead of a negative width.
qreal SettingsPanel::columnWidth(qreal width, int columns, qreal spacing) {
    if (columns <= 0)
        return 0;
    return std::max(qreal(0), (width - spacing * (columns - 1)) / columns);
}

// In a window 800 high the cap is 660, so content of 500 stays 500 and content of 900 becomes 660.
// At 400 high the cap is 300, not 260.
qreal SettingsPanel::scrollHeight(qreal contentHeight, qreal windowHeight) {
    return std::min(contentHeight, std::max(windowHeight - 140, qreal(300)));
}

// A window 600 wide gives 520, one 400 wide gives 376, and one narrower than 24 gives 0.
qreal SettingsPanel::cardWidth(qreal windowWidth) {
    return std::max(qreal(0), std::min(qreal(520), windowWidth - 24));
}

qreal SettingsPanel::trashListHeight(qreal rowsHeight) {
    return std::min(rowsHeight, qreal(240));
}

// With widths 300, 270 and 240 and 280 available, the result is 1. An exact fit counts. When
// nothing fits, the last and smallest size is used although its row is too wide. An empty list
// gives -1, which is not a usable index.
int SettingsPanel::footerSizeIndex(const QVariantList &rowWidths, qreal available) {
    for (int i = 0; i < rowWidths.size(); ++i)
        if (rowWidths[i].toReal() <= available)
            return i;
    return int(rowWidths.size()) - 1;
}

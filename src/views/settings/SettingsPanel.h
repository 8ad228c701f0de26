#pragma once

#include "model/AppTheme.h"
#include "views/settings/SettingsLook.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

// The settings panel's rules and fixed words for QML. Functions that depend
// on the theme take it as an argument, so a binding that passes
// Theme.appTheme is redrawn when the theme changes.
class SettingsPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString settingsTitle READ settingsTitle CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(QString themeHeading READ themeHeading CONSTANT)
    Q_PROPERTY(QString fontHeading READ fontHeading CONSTANT)
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(QVariantList fontStyles READ fontStyles CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QVariantList footerLinks READ footerLinks CONSTANT)
    Q_PROPERTY(QVariantList footerLinkSizes READ footerLinkSizes CONSTANT)
    Q_PROPERTY(QFont keyFieldFont READ keyFieldFont CONSTANT)
public:
    using QObject::QObject;

    static QString settingsTitle();
    // "✕" on the Close button; closeHelp is its tooltip.
    static QString closeLabel();
    static QString closeHelp();
    static QString themeHeading();
    static QString fontHeading();
    // AppTheme values (as numbers) in their order: vintage, modern.
    static QVariantList themes();
    // FontStyle values (as numbers) in declaration order, the grid's order.
    static QVariantList fontStyles();
    // The bundle's short version, "1.0" when the build has none.
    static QString versionText();
    static QString versionLine();
    // {label, help, url} for each link button of the footer.
    static QVariantList footerLinks();
    // The label sizes of the footer's link row, tried in this order.
    static QVariantList footerLinkSizes();
    // The system's monospaced font at 13, for the API key field.
    static QFont keyFieldFont();

    Q_INVOKABLE static SettingsLook look(AppearanceNames::AppTheme theme);
    // A short title or label as the theme writes it: upper case in the
    // vintage theme, as written in the modern theme.
    Q_INVOKABLE static QString label(AppearanceNames::AppTheme theme, const QString &text);
    Q_INVOKABLE static QString themeName(AppearanceNames::AppTheme theme);
    Q_INVOKABLE static QString themeCaption(AppearanceNames::AppTheme theme);
    Q_INVOKABLE static QString fontCaption(AppearanceNames::AppTheme theme);
    Q_INVOKABLE static QString fontCellName(AppearanceNames::FontStyle style);
    // The fixed miniature of a theme's card look, the same whichever theme
    // is active: radius, card, border, borderWidth, shadowOpacity, and
    // shapes (three of {kind: "circle", "rounded", "square" or "triangle",
    // color}).
    Q_INVOKABLE static QVariantMap preview(AppearanceNames::AppTheme theme);
    // The width of each of `columns` equal columns `spacing` apart.
    Q_INVOKABLE static qreal columnWidth(qreal width, int columns, qreal spacing);
    // The scroll area's height: the content's own height, capped at the
    // larger of (window height - 140) and 300.
    Q_INVOKABLE static qreal scrollHeight(qreal contentHeight, qreal windowHeight);
    // The card's width: at most 520, leaving 12 on each side of the window.
    Q_INVOKABLE static qreal cardWidth(qreal windowWidth);
    // The Trash list's height: as tall as its rows, at most 240; beyond
    // that the rows scroll.
    Q_INVOKABLE static qreal trashListHeight(qreal rowsHeight);
    // The first of the footer's label sizes whose row fits the width;
    // rowWidths holds the row's width at each size, in the same order.
    Q_INVOKABLE static int footerSizeIndex(const QVariantList &rowWidths, qreal available);
};

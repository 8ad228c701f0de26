#pragma once

#include "model/AppTheme.h"
#include "ui/theme/BlockButtonStyle.h"
#include "ui/theme/ThemeSwatch.h"

#include <QColor>
#include <QFont>
#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

// The theme as views see it: the named colours, swatches, fonts and surface
// measures of the store's active theme and font style. Everything is answered anew
// from the active theme, and `changed` fires whenever the theme or the font
// style changes, so every binding that reads the theme draws again.
//
// The functions that take arguments (grey, contrastText, swatch, coverSwatch,
// branchSwatch, font, blockButton, blockButtonLabel) are function
// values held in properties: reading the property is what ties a binding to
// the theme, which a plain invokable call would not do.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppearanceNames::AppTheme appTheme READ appTheme NOTIFY changed)
    Q_PROPERTY(AppearanceNames::FontStyle fontStyle READ fontStyle NOTIFY changed)
    Q_PROPERTY(bool modern READ modern NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor paper READ paper NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(int swatchCount READ swatchCount NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius NOTIFY changed)
    Q_PROPERTY(bool clips READ clips NOTIFY changed)
    Q_PROPERTY(QJSValue grey READ greyFunction NOTIFY changed)
    Q_PROPERTY(QJSValue contrastText READ contrastTextFunction NOTIFY changed)
    Q_PROPERTY(QJSValue swatch READ swatchFunction NOTIFY changed)
    Q_PROPERTY(QJSValue coverSwatch READ coverSwatchFunction NOTIFY changed)
    Q_PROPERTY(QJSValue branchSwatch READ branchSwatchFunction NOTIFY changed)
    Q_PROPERTY(QJSValue font READ fontFunction NOTIFY changed)
    Q_PROPERTY(QJSValue cardBorderWidth READ cardBorderWidthFunction NOTIFY changed)
    Q_PROPERTY(QJSValue blockButton READ blockButtonFunction NOTIFY changed)
    Q_PROPERTY(QJSValue blockButtonLabel READ blockButtonLabelFunction NOTIFY changed)
    Q_PROPERTY(QJSValue panelShadow READ panelShadowFunction NOTIFY changed)
    Q_PROPERTY(QJSValue focusMark READ focusMarkFunction NOTIFY changed)

public:
    // Without an engine (in C++ tests) the function properties are empty.
    explicit Theme(QJSEngine *engine, QObject *parent = nullptr);
    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    AppTheme appTheme() const { return m_theme; }
    FontStyle fontStyle() const { return m_style; }
    bool modern() const { return m_theme == AppTheme::Modern; }

    QColor ink() const;
    QColor paper() const;
    QColor muted() const;
    QColor line() const;
    QColor outline() const;
    QColor yellow() const;
    QColor blue() const;
    QColor red() const;
    QColor scrim() const;
    int swatchCount() const;
    qreal radius() const;
    bool clips() const;

    // What the function properties call.
    Q_INVOKABLE QColor greyAt(qreal level) const;
    Q_INVOKABLE QColor contrastTextOn(const QColor &fill) const;
    Q_INVOKABLE ThemeSwatch swatchAt(int index) const;
    // coverColor and coverColorModern: a palette index, or undefined/null
    // when the document has none.
    Q_INVOKABLE ThemeSwatch coverSwatchOf(const QVariant &coverColor,
                                          const QVariant &coverColorModern, int position) const;
    Q_INVOKABLE ThemeSwatch branchSwatchAt(int index) const;
    // themeFont of the active font style.
    Q_INVOKABLE QFont fontOf(qreal size, int weight = QFont::Normal) const;
    // themeFont of any style (the style is the caller's binding input).
    Q_INVOKABLE QFont themeFont(AppearanceNames::FontStyle style, qreal size, int weight) const;
    Q_INVOKABLE qreal cardBorderWidthFor(qreal lineWidth) const;
    Q_INVOKABLE BlockButtonStyle blockButtonFor(bool stretch) const;
    Q_INVOKABLE QString blockButtonLabelFor(const QString &text) const;
    // A panel's shadow: soft (with colour, blur, dx, dy) or a hard block.
    Q_INVOKABLE QVariantMap panelShadowFor(qreal offset) const;
    // {color, width, gap, radius} of the focus ring around a control with
    // corners of controlRadius, drawn over the colour `over` if any.
    Q_INVOKABLE QVariantMap focusMarkFor(qreal controlRadius, const QColor &over = QColor()) const;
    // The display name of a font style.
    Q_INVOKABLE QString fontStyleName(AppearanceNames::FontStyle style) const;

    // From now on answers for the store's active theme and font style.
    void followStore();
    // Answers for this theme and font style.
    void setAppearance(AppTheme theme, FontStyle style);

signals:
    void changed();

private:
    QJSValue greyFunction() const { return m_functions.property(QStringLiteral("greyAt")); }
    QJSValue contrastTextFunction() const {
        return m_functions.property(QStringLiteral("contrastTextOn"));
    }
    QJSValue swatchFunction() const { return m_functions.property(QStringLiteral("swatchAt")); }
    QJSValue coverSwatchFunction() const {
        return m_functions.property(QStringLiteral("coverSwatchOf"));
    }
    QJSValue branchSwatchFunction() const {
        return m_functions.property(QStringLiteral("branchSwatchAt"));
    }
    QJSValue fontFunction() const { return m_functions.property(QStringLiteral("fontOf")); }
    QJSValue cardBorderWidthFunction() const {
        return m_functions.property(QStringLiteral("cardBorderWidthFor"));
    }
    QJSValue blockButtonFunction() const {
        return m_functions.property(QStringLiteral("blockButtonFor"));
    }
    QJSValue blockButtonLabelFunction() const {
        return m_functions.property(QStringLiteral("blockButtonLabelFor"));
    }
    QJSValue focusMarkFunction() const {
        return m_functions.property(QStringLiteral("focusMarkFor"));
    }
    QJSValue panelShadowFunction() const {
        return m_functions.property(QStringLiteral("panelShadowFor"));
    }
    void makeFunctions(QJSEngine *engine);

    AppTheme m_theme = AppTheme::Vintage;
    FontStyle m_style = FontStyle::Torino;
    QJSValue m_functions;
};

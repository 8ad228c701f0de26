#pragma once

#include "model/AppTheme.h"
#include "views/home/HomeLook.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The home screen's rules for QML: the theme's measures and letter case,
// the header's room for its buttons and the grid's card height. Functions
// that depend on the theme take it as an argument, so a binding that passes
// Theme.appTheme is drawn again when the theme changes.
class HomeStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The most bars a card's cover preview shows.
    Q_PROPERTY(int miniMapBarLimit READ miniMapBarLimit CONSTANT)
public:
    using QObject::QObject;

    static int miniMapBarLimit();

    Q_INVOKABLE static HomeLook look(AppearanceNames::AppTheme theme);
    // Upper case in the vintage theme, as written in the modern one.
    Q_INVOKABLE static QString label(AppearanceNames::AppTheme theme, const QString &text);
    Q_INVOKABLE static qreal headerButtonRoom(qreal headerWidth, qreal titleWidth);
    // The text area of every card in the grid: room for a two-line title,
    // the date line and a status label, and never under 92 points.
    Q_INVOKABLE static qreal cardTextHeight(qreal titleLineHeight, qreal metaLineHeight,
                                            qreal statusLineHeight);
    // The status label's colour name ("blue", "red") as the theme colour.
    // Whether a title draws beyond its line (marks stacked on a letter
    // reach above and below it) and must be cut at its row's edges. Others
    // are not clipped: a clip costs every card a draw of its own.
    Q_INVOKABLE static bool titleOverflows(const QString &title);
    Q_INVOKABLE static QColor toneColor(AppearanceNames::AppTheme theme, const QString &tone);
};

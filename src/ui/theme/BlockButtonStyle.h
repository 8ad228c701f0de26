#pragma once

#include "model/AppTheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// How the application's rectangular text buttons are drawn in a theme; the
// fill, label colour and stretch are the button's own (see BlockButton.qml).
struct BlockButtonStyle {
    Q_GADGET
    QML_VALUE_TYPE(blockButtonStyle)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal pressedOpacity MEMBER pressedOpacity)
    Q_PROPERTY(qreal pressedOffset MEMBER pressedOffset)
public:
    QFont font;
    bool upperCase = false;
    qreal letterSpacing = 0;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    qreal radius = 0;
    QColor borderColor;
    qreal borderWidth = 0;
    qreal pressedOpacity = 1;
    qreal pressedOffset = 0;

    static BlockButtonStyle forTheme(AppTheme theme, FontStyle style, bool stretch);
    // The label as the theme draws it.
    static QString label(AppTheme theme, const QString &text);
};

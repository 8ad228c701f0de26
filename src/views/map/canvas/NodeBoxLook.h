#pragma once

#include "model/AppTheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// How one node's box is drawn at a render zoom: every length is already
// multiplied by the zoom. The background and the border have the box's exact
// size, the border centred on its outline.
struct NodeBoxLook {
    Q_GADGET
    QML_VALUE_TYPE(nodeBoxLook)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(qreal padding MEMBER padding)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal barWidth MEMBER barWidth)
    Q_PROPERTY(QColor barColor MEMBER barColor)
    Q_PROPERTY(bool upperCase MEMBER upperCase)
public:
    QColor fill;
    QColor textColor;
    QFont font;
    qreal padding = 0; // each side of the label
    qreal radius = 0;  // 0: square corners
    QColor borderColor = Qt::transparent;
    qreal borderWidth = 0; // 0: no border
    qreal barWidth = 0;    // the branch bar at the leading edge; 0: none
    QColor barColor = Qt::transparent;
    bool upperCase = false;

    // The look by depth (root, top-level branch, deeper) and branch colour.
    static NodeBoxLook of(AppTheme theme, FontStyle style, qint64 depth, qint64 branch, qreal zoom);
    // The label as the box shows it.
    static QString labelText(AppTheme theme, const QString &label, qint64 depth);
};

// The looks for QML: the theme and font style are arguments, so that a
// binding that asks is evaluated again when either changes.
class NodeBoxStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static NodeBoxLook look(AppearanceNames::AppTheme theme,
                                        AppearanceNames::FontStyle style, int depth, int branch,
                                        qreal zoom);
    Q_INVOKABLE static QString text(AppearanceNames::AppTheme theme, const QString &label,
                                    int depth);
};

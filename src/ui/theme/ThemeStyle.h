#pragma once

#include "model/AppTheme.h"

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The surfaces of the two themes: corner radius, card borders, clipping and
// panel shadows, as plain functions of the theme.
namespace ThemeStyle {

// 10 in the modern theme, square corners in the vintage theme.
qreal radius(AppTheme theme);
// The border a card draws for the line width it asks for.
qreal cardBorderWidth(AppTheme theme, qreal lineWidth);
// Whether a card's content is clipped to its rounded shape.
bool clips(AppTheme theme);

struct PanelShadow {
    bool soft = false; // a blurred shadow (modern) or a hard block (vintage)
    QColor color;
    qreal blur = 0;
    qreal dx = 0;
    qreal dy = 0;
};
PanelShadow panelShadow(AppTheme theme, qreal offset);

// The ring around the control that has the keyboard focus: drawn `gap`
// outside the control, so that it shows on any fill, with corners that
// follow the control's own. A ring drawn over a fill of the accent (a
// control that must keep it inside its edges) is in ink.
struct FocusMark {
    QColor color;
    qreal width = 0;
    qreal gap = 0;
    qreal radius = 0;
};
FocusMark focusMark(AppTheme theme, qreal controlRadius, const QColor &over = QColor());

// A continuous corner of `radius` on a box of `size`: the cubic curve runs
// from `reach` along one edge to `reach` along the other, its control
// points `control` from the corner itself.
struct ContinuousCorner {
    qreal reach = 0;
    qreal control = 0;
};
ContinuousCorner continuousCorner(const QSizeF &size, qreal radius);

// The outline of a rectangle with continuous corners: each corner is one
// cubic curve that starts flat further along the edge than a circular arc
// would and meets the arc's midpoint, so the curvature rises gradually. A
// radius of 0 gives the plain rectangle.
QPainterPath shapePath(const QRectF &rect, qreal radius);

// The triangle inscribed in rect, pointing up: the middle of the top edge,
// the bottom-right corner, the bottom-left corner.
QPolygonF triangle(const QRectF &rect);

} // namespace ThemeStyle

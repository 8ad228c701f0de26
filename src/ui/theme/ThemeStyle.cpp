#include "ui/theme/ThemeStyle.h"

#include "ui/theme/ThemeColors.h"

#include <QtMath>

namespace ThemeStyle {

namespace {

// How far along each edge a corner reaches, in radii. The control points
// are placed so that the curve's midpoint lies where the circular arc of the
// radius has its own: 1 - 1/sqrt(2) radii in from both edges.
constexpr qreal reachFactor = 1.528;
constexpr qreal arcInset = 1 - M_SQRT1_2;

} // namespace

qreal radius(AppTheme theme) {
    return theme == AppTheme::Modern ? 10 : 0;
}

qreal cardBorderWidth(AppTheme theme, qreal lineWidth) {
    if (theme == AppTheme::Modern)
        return lineWidth >= 4 ? 2 : 1;
    return lineWidth;
}

bool clips(AppTheme theme) {
    return theme == AppTheme::Modern;
}

PanelShadow panelShadow(AppTheme theme, qreal offset) {
    if (theme == AppTheme::Modern)
        return {true, QColor::fromRgbF(0, 0, 0, 0.1f), 24, 0, 10};
    return {false, ThemeColors::ink(theme), 0, offset, offset};
}

FocusMark focusMark(AppTheme theme, qreal controlRadius, const QColor &over) {
    // The accent the caret and the chosen buttons use; the vintage theme's
    // heavier lines get a heavier ring with its square corners.
    const QColor blue = ThemeColors::blue(theme);
    const QColor color =
        over.isValid() && over.rgb() == blue.rgb() ? ThemeColors::ink(theme) : blue;
    if (theme == AppTheme::Modern) {
        const qreal gap = 3;
        return {color, 2, gap, controlRadius > 0 ? controlRadius + gap : 0};
    }
    return {color, 3, 3, 0};
}

ContinuousCorner continuousCorner(const QSizeF &size, qreal radius) {
    // On a small rectangle the corners meet mid-edge and the shape rounds off.
    const qreal half = qMin(size.width(), size.height()) / 2;
    const qreal a = qMin(radius * reachFactor, half);
    // Distance of both control points from the corner itself; the midpoint
    // of the cubic lies (a + 3k) / 8 in from each edge.
    const qreal k = qBound(0.0, (8 * arcInset * qMin(radius, half) - a) / 3, a);
    return {a, k};
}

QPainterPath shapePath(const QRectF &rect, qreal radius) {
    QPainterPath path;
    if (radius <= 0 || rect.isEmpty()) {
        path.addRect(rect);
        return path;
    }
    const ContinuousCorner corner = continuousCorner(rect.size(), radius);
    const qreal a = corner.reach;
    const qreal k = corner.control;
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + a, t);
    path.lineTo(r - a, t);
    path.cubicTo(r - k, t, r, t + k, r, t + a);
    path.lineTo(r, b - a);
    path.cubicTo(r, b - k, r - k, b, r - a, b);
    path.lineTo(l + a, b);
    path.cubicTo(l + k, b, l, b - k, l, b - a);
    path.lineTo(l, t + a);
    path.cubicTo(l, t + k, l + k, t, l + a, t);
    path.closeSubpath();
    return path;
}

QPolygonF triangle(const QRectF &rect) {
    return QPolygonF{QPointF(rect.center().x(), rect.top()), rect.bottomRight(), rect.bottomLeft()};
}

} // namespace ThemeStyle

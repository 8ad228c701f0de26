/*
 * Tests a point against the outline path, rebuilt on each call.
 */
#include "ui/theme/ShapeHitArea.h"

#include "ui/theme/ThemeStyle.h"

bool ShapeHitArea::contains(const QPointF &point) const {
    return ThemeStyle::shapePath(QRectF(0, 0, m_width, m_height), m_radius).contains(point);
}

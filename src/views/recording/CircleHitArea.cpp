/*
 * Tests a point by its distance from the box's centre; the rim counts as inside.
 */
#include "views/recording/CircleHitArea.h"

#include <cmath>

bool CircleHitArea::contains(const QPointF &point) const {
    const qreal dx = point.x() - m_width / 2;
    const qreal dy = point.y() - m_height / 2;
    return std::hypot(dx, dy) <= m_diameter / 2;
}

/*
 * Paints a rounded rectangle from a handful of properties. The setters share one helper that
 * stores a value, signals and schedules a repaint, and paint later reads the fields afresh.
 */
#include "ui/theme/PaintedShape.h"

#include "ui/theme/ThemeStyle.h"

#include <QPainter>
#include <QPen>

PaintedShape::PaintedShape(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

template <typename T> void PaintedShape::change(T &field, const T &value) {
    // An unchanged value costs neither a signal nor a repaint.
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void PaintedShape::setRadius(qreal radius) {
    change(m_radius, radius);
}

void PaintedShape::setInset(qreal inset) {
    change(m_inset, inset);
}

void PaintedShape::setFillColor(const QColor &color) {
    change(m_fillColor, color);
}

void PaintedShape::setStrokeColor(const QColor &color) {
    change(m_strokeColor, color);
}

void PaintedShape::setStrokeWidth(qreal width) {
    change(m_strokeWidth, width);
}

void PaintedShape::paint(QPainter *painter) {
    // Clamped so that a large inset can't turn the size negative: width 10 with inset 6 gives 0,
    // not -2.
    const QRectF outline(m_inset, m_inset, qMax(0.0, width() - 2 * m_inset),
                         qMax(0.0, height() - 2 * m_inset));
    painter->setRenderHint(QPainter::Antialiasing);
    // Width 0 needs NoPen, since Qt draws a zero-width pen as a one-pixel line.
    if (m_strokeWidth > 0 && m_strokeColor.alpha() > 0) {
        QPen pen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->setPen(pen);
    } else {
        painter->setPen(Qt::NoPen);
    }
    painter->setBrush(m_fillColor.alpha() > 0 ? QBrush(m_fillColor) : QBrush());
    painter->drawPath(ThemeStyle::shapePath(outline, m_radius));
}

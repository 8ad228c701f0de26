/*
 * Draws one of a few symbols in a single colour, sized to the item. Changing the kind or colour
 * signals and schedules a repaint, in which paint picks the drawing by kind.
 */
#include "ui/theme/PaintedSymbol.h"

#include "ui/theme/ThemeStyle.h"

#include <QPainter>
#include <QPen>

PaintedSymbol::PaintedSymbol(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PaintedSymbol::setKind(Kind kind) {
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    update();
}

void PaintedSymbol::setColor(const QColor &color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void PaintedSymbol::paint(QPainter *painter) {
    const qreal w = width();
    const qreal h = height();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (m_kind) {
    case Kind::Triangle:
        // The painter's default pen would add a black outline.
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
        painter->drawPolygon(ThemeStyle::triangle(QRectF(0, 0, w, h)));
        break;
    case Kind::Magnifier: {
        painter->setBrush(Qt::NoBrush);
        QPen pen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        // At 20 by 20 the lens has centre 8.4 and radius 6.4, so its diagonal edge is near 12.9;
        // the handle starts at 13.2 and the strokes overlap.
        painter->drawEllipse(QPointF(w * 0.42, h * 0.42), w * 0.32, h * 0.32);
        pen.setWidthF(2);
        // The painter holds its own copy of the pen, so the new width must be set again.
        painter->setPen(pen);
        painter->drawLine(QPointF(w * 0.66, h * 0.66), QPointF(w * 0.92, h * 0.92));
        break;
    }
    }
}

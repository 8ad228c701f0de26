/*
 * Turns an item's size, fill and stroke into coloured triangles for the scene graph. A changed
 * property or size only schedules an update; Qt then calls updatePaintNode, which asks pieces for
 * the rectangles to draw and writes six vertices for each into a single geometry node, reused
 * between updates. When nothing would show, the node is deleted.
 */
#include "ui/theme/SquareShape.h"

#include <QList>
#include <QRectF>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

namespace {

struct Piece {
    QRectF rect;
    QColor color;
};

// What a box of that size is drawn with, in drawing order: the fill, then
// the stroke's top, bottom, left and right sides; nothing that would not
// show.
QList<Piece> pieces(const QSizeF &size, const QColor &fill, const QColor &stroke,
                    qreal strokeWidth) {
    QList<Piece> found;
    const qreal w = size.width();
    const qreal h = size.height();
    if (w <= 0 || h <= 0)
        return found;
    if (fill.alpha() > 0)
        found.append({QRectF(0, 0, w, h), fill});
    if (strokeWidth <= 0 || stroke.alpha() == 0)
        return found;
    // For w 100, h 40 and a stroke of 2 the top is (-1, -1, 102, 2) and the bottom (-1, 39, 102,
    // 2), corners included.
    const qreal half = strokeWidth / 2;
    found.append({QRectF(-half, -half, w + strokeWidth, strokeWidth), stroke});
    found.append({QRectF(-half, h - half, w + strokeWidth, strokeWidth), stroke});
    // A box no taller than the stroke is covered by its top and bottom.
    if (h <= strokeWidth)
        return found;
    // The sides fit between those two, in the example (-1, 1, 2, 38) and (99, 1, 2, 38), so a
    // translucent stroke is not blended twice in the corners.
    found.append({QRectF(-half, half, strokeWidth, h - strokeWidth), stroke});
    found.append({QRectF(w - half, half, strokeWidth, h - strokeWidth), stroke});
    return found;
}

} // namespace

SquareShape::SquareShape(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents);
}

template <typename T> void SquareShape::change(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void SquareShape::setFillColor(const QColor &color) {
    change(m_fillColor, color);
}

void SquareShape::setStrokeColor(const QColor &color) {
    change(m_strokeColor, color);
}

void SquareShape::setStrokeWidth(qreal width) {
    change(m_strokeWidth, width);
}

void SquareShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are relative to the item, so a mere move leaves them valid.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *SquareShape::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) {
    const QList<Piece> drawn = pieces(size(), m_fillColor, m_strokeColor, m_strokeWidth);
    if (drawn.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    // Qt hands back the node returned last time, so the cast holds only while this method returns
    // no other kind.
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        // Colours by vertex, as the plain Rectangle's are: nodes of that
        // material are drawn together whatever their colours.
        node->setMaterial(new QSGVertexColorMaterial);
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0));
        node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // A fill with four sides takes 30 vertices. A new allocation loses the old contents, so the
    // loop writes every vertex again.
    geometry->allocate(int(drawn.size()) * 6);
    QSGGeometry::ColoredPoint2D *v = geometry->vertexDataAsColoredPoint2D();
    for (const Piece &piece : drawn) {
        // The material takes premultiplied colours.
        const QColor c = piece.color;
        // QColor(255, 0, 0, 128) becomes (128, 0, 0, 128).
        const float a = c.alphaF();
        const auto r = uchar(qRound(c.redF() * a * 255));
        const auto g = uchar(qRound(c.greenF() * a * 255));
        const auto b = uchar(qRound(c.blueF() * a * 255));
        const auto alpha = uchar(c.alpha());
        const auto left = float(piece.rect.left());
        const auto top = float(piece.rect.top());
        const auto right = float(piece.rect.right());
        const auto bottom = float(piece.rect.bottom());
        (v++)->set(left, top, r, g, b, alpha);
        (v++)->set(right, top, r, g, b, alpha);
        (v++)->set(left, bottom, r, g, b, alpha);
        (v++)->set(right, top, r, g, b, alpha);
        (v++)->set(right, bottom, r, g, b, alpha);
        (v++)->set(left, bottom, r, g, b, alpha);
    }
    // The scene graph does not notice writes to vertex data by itself; unmarked, the old shape
    // could stay on screen.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

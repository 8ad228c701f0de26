/*
 * Turns the item's properties into coloured triangles for the Qt Quick scene graph. Setters go
 * through change(), which stores the value, signals it and schedules a repaint; a resize schedules
 * one too. The scene graph then calls updatePaintNode, which gathers the current properties into a
 * BoxLook, has boxTriangles compute the vertices and copies them into a node reused from frame to
 * frame.
 */
#include "ui/theme/BoxShape.h"

#include "ui/theme/BoxTriangles.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>

BoxShape::BoxShape(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag Qt Quick never calls updatePaintNode, and the item stays invisible.
    setFlag(ItemHasContents);
}

// Equal values return early, which spares a repaint and keeps bindings from being notified for
// nothing.
template <typename T> void BoxShape::change(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void BoxShape::setRadius(qreal radius) {
    change(m_radius, radius);
}

void BoxShape::setRoundedCorners(int corners) {
    change(m_roundedCorners, corners);
}

void BoxShape::setContinuousCorners(bool continuous) {
    change(m_continuousCorners, continuous);
}

void BoxShape::setFillColor(const QColor &color) {
    change(m_fillColor, color);
}

void BoxShape::setStrokeColor(const QColor &color) {
    change(m_strokeColor, color);
}

void BoxShape::setStrokeWidth(qreal width) {
    change(m_strokeWidth, width);
}

// Vertices are relative to the item, so a mere move needs no new geometry; only a changed size
// does.
void BoxShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *BoxShape::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) {
    BoxLook look{size(), m_radius};
    // The order must be that of the look's rounded field. A mask of 3 (TopLeft + TopRight) rounds
    // just the two upper corners.
    look.rounded = {bool(m_roundedCorners & TopLeft), bool(m_roundedCorners & TopRight),
                    bool(m_roundedCorners & BottomRight), bool(m_roundedCorners & BottomLeft)};
    look.continuous = m_continuousCorners;
    look.fill = m_fillColor;
    look.stroke = m_strokeColor;
    look.strokeWidth = m_strokeWidth;
    const QList<QSGGeometry::ColoredPoint2D> vertices = boxTriangles(look);
    if (vertices.isEmpty()) {
        // Returning null tells the scene graph that there is nothing to draw, and the old node is
        // ours to delete here. A later visible box starts again with a new node.
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        // Coloured by vertex, as a plain Rectangle is: nodes of that
        // material are drawn together whatever their colours.
        node->setMaterial(new QSGVertexColorMaterial);
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0));
        node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
        // The node deletes its geometry and material along with itself; without these flags both
        // would leak.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // The vertex count can change with each look, so the buffer is resized before the copy fills
    // it.
    geometry->allocate(int(vertices.size()));
    std::copy(vertices.cbegin(), vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    // The scene graph does not notice vertices rewritten in place, so it has to be told to take
    // them up again.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

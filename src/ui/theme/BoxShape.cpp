#include "ui/theme/BoxShape.h"

#include "ui/theme/BoxTriangles.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>

BoxShape::BoxShape(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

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

void BoxShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *BoxShape::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) {
    BoxLook look{size(), m_radius};
    look.rounded = {bool(m_roundedCorners & TopLeft), bool(m_roundedCorners & TopRight),
                    bool(m_roundedCorners & BottomRight), bool(m_roundedCorners & BottomLeft)};
    look.continuous = m_continuousCorners;
    look.fill = m_fillColor;
    look.stroke = m_strokeColor;
    look.strokeWidth = m_strokeWidth;
    const QList<QSGGeometry::ColoredPoint2D> vertices = boxTriangles(look);
    if (vertices.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    // Which call the box joins: Qt Quick draws nodes of one material and
    // drawing mode together, as long as nothing between them in the scene
    // overlaps. A fill is drawn as a plain Rectangle is, an indexed strip,
    // so that the covers, their marks and the cards' rules share one call;
    // an outline, drawn over what it surrounds, must not be of that call,
    // or it would end it at every card, so it stays a list of triangles.
    const bool strokes = m_strokeWidth > 0 && m_strokeColor.alpha() > 0;
    const auto mode = strokes ? QSGGeometry::DrawTriangles : QSGGeometry::DrawTriangleStrip;
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (node && node->geometry()->drawingMode() != mode) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new QSGGeometryNode;
        // Coloured by vertex, as a plain Rectangle is: nodes of that
        // material are drawn together whatever their colours.
        node->setMaterial(new QSGVertexColorMaterial);
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                          QSGGeometry::UnsignedShortType));
        node->geometry()->setDrawingMode(mode);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    const int count = int(vertices.size());
    // The strip joins the triangles by degenerate ones: each repeats the
    // last corner of one triangle and the first of the next.
    const int triangles = count / 3;
    geometry->allocate(count, strokes ? 0 : qMax(0, triangles * 5 - 2));
    std::copy(vertices.cbegin(), vertices.cend(), geometry->vertexDataAsColoredPoint2D());
    if (!strokes) {
        quint16 *index = geometry->indexDataAsUShort();
        for (int t = 0; t < triangles; ++t) {
            const auto first = quint16(3 * t);
            if (t > 0)
                *index++ = first;
            *index++ = first;
            *index++ = first + 1;
            *index++ = first + 2;
            if (t + 1 < triangles)
                *index++ = first + 2;
        }
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

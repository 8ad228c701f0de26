/*
 * Draws a map's connectors by turning each straight piece into a quad and handing the quads to
 * Qt's scene graph. The setters only record values and request an update; updatePaintNode later
 * builds the nodes from them. With a hardware renderer one geometry node is reused and refilled
 * only when the dirty flag is set, while the software renderer gets fresh rectangles on each pass.
 */
#include "views/map/canvas/ConnectorLayer.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

#include <cmath>

ConnectorLayer::ConnectorLayer(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void ConnectorLayer::setZoom(qreal zoom) {
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // The zoom is baked into the vertices, so a new zoom needs new geometry; a new colour touches
    // only the material.
    m_geometryDirty = true;
    update();
    emit zoomChanged();
}

void ConnectorLayer::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void ConnectorLayer::setConnectors(const QList<Connector> &connectors) {
    m_connectors = connectors;
    m_geometryDirty = true;
    update();
}

QList<QPolygonF> ConnectorLayer::strokeQuads(const QList<Connector> &connectors, qreal zoom) {
    QList<QPolygonF> quads;
    for (const Connector &connector : connectors) {
        const qreal half = (connector.heavy ? 3 : 2) * zoom / 2;
        for (qsizetype i = 1; i < connector.points.size(); ++i) {
            const QPointF a = connector.points.at(i - 1) * zoom;
            const QPointF b = connector.points.at(i) * zoom;
            const QPointF d = b - a;
            const qreal length = std::hypot(d.x(), d.y());
            // Two coinciding points have no direction, and normalising would divide by zero.
            if (length == 0)
                continue;
            // For a light piece from (0, 0) to (10, 0) at zoom 1, half is 1, along is (1, 0) and
            // across is (0, 1), so the quad runs from (-1, -1) to (11, 1).
            const QPointF along = d / length * half;
            const QPointF across(-along.y(), along.x());
            quads.append(QPolygonF{a - along - across, b + along - across, b + along + across,
                                   a - along + across});
        }
    }
    return quads;
}

// Qt calls this on the render thread while the GUI thread is blocked, so the members can be read
// here without a lock.
QSGNode *ConnectorLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const bool software =
        window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (software) {
        // The software renderer draws no custom geometry: one rectangle node
        // per straight piece (the layouts draw only upright pieces).
        QSGNode *root = old ? old : new QSGNode;
        // Zoom, colour and connectors are all fixed in the rectangles, so the old ones are
        // dropped. A child is detached before it is deleted.
        while (QSGNode *child = root->firstChild()) {
            root->removeChildNode(child);
            delete child;
        }
        for (const QPolygonF &quad : strokeQuads(m_connectors, m_zoom)) {
            QSGRectangleNode *rect = window()->createRectangleNode();
            // The bounding rectangle equals the quad only for horizontal and vertical pieces; a
            // slanted one would become a filled box.
            rect->setRect(quad.boundingRect());
            rect->setColor(m_color);
            root->appendChildNode(rect);
        }
        m_geometryDirty = false;
        return root;
    }

    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
        // A new node starts with no vertices, so it must be filled even if an earlier node had
        // already cleared the flag.
        m_geometryDirty = true;
    }
    auto *material = static_cast<QSGFlatColorMaterial *>(node->material());
    if (material->color() != m_color) {
        material->setColor(m_color);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    if (m_geometryDirty) {
        const QList<QPolygonF> quads = strokeQuads(m_connectors, m_zoom);
        QSGGeometry *geometry = node->geometry();
        // Each quad becomes two triangles that share the diagonal from corner 0 to corner 2, hence
        // six vertices: 3 quads need 18.
        geometry->allocate(int(quads.size() * 6));
        QSGGeometry::Point2D *v = geometry->vertexDataAsPoint2D();
        for (const QPolygonF &q : quads) {
            for (int corner : {0, 1, 2, 0, 2, 3})
                (v++)->set(float(q.at(corner).x()), float(q.at(corner).y()));
        }
        node->markDirty(QSGNode::DirtyGeometry);
        m_geometryDirty = false;
    }
    return node;
}

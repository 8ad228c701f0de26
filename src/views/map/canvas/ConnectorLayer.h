#pragma once

#include "views/map/canvas/TreeLayout.h"

#include <QColor>
#include <QQuickItem>
#include <qqmlintegration.h>

// All connectors of a layout stroked as one scene-graph node: square caps,
// mitred corners (the layouts only turn at right angles), 3 wide when heavy
// and 2 otherwise, everything times the render zoom.
class ConnectorLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit ConnectorLayer(QQuickItem *parent = nullptr);

    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void setConnectors(const QList<Connector> &connectors);
    const QList<Connector> &connectors() const { return m_connectors; }

    // The quads that stroke the connectors at a zoom, four corners each:
    // every straight piece widened to the stroke and lengthened by half of it
    // at both ends, which gives square caps and closes right-angled corners.
    static QList<QPolygonF> strokeQuads(const QList<Connector> &connectors, qreal zoom);

signals:
    void zoomChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QList<Connector> m_connectors;
    qreal m_zoom = 1;
    QColor m_color = Qt::black;
    bool m_geometryDirty = true;
};

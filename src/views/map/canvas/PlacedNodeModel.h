#pragma once

#include "views/map/canvas/TreeLayout.h"

#include <QAbstractListModel>
#include <QRectF>
#include <qqmlintegration.h>

// The placed nodes that get a box: those of the current layout that lie in
// the realized area (the part of the map around the viewport), in drawing
// order. A large map thus costs boxes only where it is looked at. A new
// layout of the same nodes (same ids in the same order) updates the rows in
// place, so the boxes are kept and only moved.
class PlacedNodeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The canvas makes its node list")
public:
    enum Role {
        NodeIdRole = Qt::UserRole + 1,
        LabelRole,
        DepthRole,
        BranchRole,
        FrameXRole,
        FrameYRole,
        FrameWidthRole,
        FrameHeightRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setNodes(const QList<PlacedNode> &nodes);
    const QList<PlacedNode> &nodes() const { return m_nodes; }
    // The area, in layout points, whose nodes get boxes.
    void setRealizedArea(const QRectF &area);
    QRectF realizedArea() const { return m_area; }
    // The node shown in a row.
    const PlacedNode &nodeAt(int row) const { return m_nodes.at(m_rows.at(row)); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<qsizetype> rowsIn(const QRectF &area) const;
    // Removes and inserts rows so that they become rows (both ascending).
    void moveTo(const QList<qsizetype> &rows);

    QList<PlacedNode> m_nodes;
    QList<qsizetype> m_rows; // indices into m_nodes, ascending
    QRectF m_area;
};

#pragma once

#include "views/map/canvas/TreeLayout.h"

#include <QAbstractListModel>
#include <qqmlintegration.h>

// The placed nodes of the current layout, in drawing order, for the boxes.
// A new layout of the same nodes (same ids in the same order) updates the
// rows in place, so the boxes are kept and only moved.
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

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<PlacedNode> m_nodes;
};

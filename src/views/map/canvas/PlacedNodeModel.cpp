#include "views/map/canvas/PlacedNodeModel.h"

namespace {

bool sameNodes(const QList<PlacedNode> &a, const QList<PlacedNode> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).node.id != b.at(i).node.id)
            return false;
    }
    return true;
}

bool samePlace(const PlacedNode &a, const PlacedNode &b) {
    return a.node == b.node && a.depth == b.depth && a.branch == b.branch && a.frame == b.frame;
}

} // namespace

void PlacedNodeModel::setNodes(const QList<PlacedNode> &nodes) {
    if (!sameNodes(m_nodes, nodes)) {
        beginResetModel();
        m_nodes = nodes;
        endResetModel();
        return;
    }
    const QList<PlacedNode> previous = std::exchange(m_nodes, nodes);
    qsizetype first = -1;
    for (qsizetype i = 0; i <= m_nodes.size(); ++i) {
        const bool changed = i < m_nodes.size() && !samePlace(previous.at(i), m_nodes.at(i));
        if (changed && first < 0)
            first = i;
        if (!changed && first >= 0) {
            emit dataChanged(index(int(first)), index(int(i - 1)));
            first = -1;
        }
    }
}

int PlacedNodeModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_nodes.size());
}

QVariant PlacedNodeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_nodes.size())
        return {};
    const PlacedNode &placed = m_nodes.at(index.row());
    switch (role) {
    case NodeIdRole:
        return placed.node.id;
    case LabelRole:
        return placed.node.label;
    case DepthRole:
        return int(placed.depth);
    case BranchRole:
        return int(placed.branch);
    case FrameXRole:
        return placed.frame.x();
    case FrameYRole:
        return placed.frame.y();
    case FrameWidthRole:
        return placed.frame.width();
    case FrameHeightRole:
        return placed.frame.height();
    default:
        return {};
    }
}

QHash<int, QByteArray> PlacedNodeModel::roleNames() const {
    return {{NodeIdRole, "nodeId"},         {LabelRole, "label"},
            {DepthRole, "depth"},           {BranchRole, "branch"},
            {FrameXRole, "frameX"},         {FrameYRole, "frameY"},
            {FrameWidthRole, "frameWidth"}, {FrameHeightRole, "frameHeight"}};
}

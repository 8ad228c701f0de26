/*
 * Shows a list view the subset of placed nodes whose frames meet the realized area, through
 * m_rows, which maps each row to an index in m_nodes. Changing the area, or laying the same nodes
 * out again, goes through moveTo, which turns the old rows into the new ones by removals and
 * insertions. Other node lists reset the model.
 */
#include "views/map/canvas/PlacedNodeModel.h"

#include <QSet>

namespace {

// Compares ids only, so a changed label or frame still counts as the same list and leads to
// dataChanged instead of a reset.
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

QList<qsizetype> PlacedNodeModel::rowsIn(const QRectF &area) const {
    QList<qsizetype> rows;
    // The area starts out null, so no row exists until setRealizedArea is given a real one.
    if (area.isEmpty())
        return rows;
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i).frame.intersects(area))
            rows.append(i);
    }
    return rows;
}

// From {2, 3, 5, 8} to {3, 4, 5, 6}: 8 and then 2 are removed, leaving {3, 5}; 4 goes in at row 1
// and 6 at row 3. Going backwards keeps the row numbers still to be visited valid.
void PlacedNodeModel::moveTo(const QList<qsizetype> &rows) {
    // Remove what leaves, last rows first, in runs.
    const QSet<qsizetype> keep(rows.cbegin(), rows.cend());
    for (qsizetype row = m_rows.size() - 1; row >= 0;) {
        if (keep.contains(m_rows.at(row))) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && !keep.contains(m_rows.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(row));
        m_rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
    // Insert what comes, in order, in runs.
    qsizetype at = 0;
    for (qsizetype i = 0; i < rows.size();) {
        if (at < m_rows.size() && m_rows.at(at) == rows.at(i)) {
            ++at;
            ++i;
            continue;
        }
        qsizetype last = i;
        // The run ends before the next kept row; past the last kept row, all that remains goes in
        // at once.
        while (last + 1 < rows.size() && (at >= m_rows.size() || rows.at(last + 1) < m_rows.at(at)))
            ++last;
        beginInsertRows(QModelIndex(), int(at), int(at + last - i));
        for (qsizetype j = i; j <= last; ++j)
            m_rows.insert(at + (j - i), rows.at(j));
        endInsertRows();
        at += last - i + 1;
        i = last + 1;
    }
}

void PlacedNodeModel::setNodes(const QList<PlacedNode> &nodes) {
    if (!sameNodes(m_nodes, nodes)) {
        beginResetModel();
        m_nodes = nodes;
        m_rows = rowsIn(m_area);
        endResetModel();
        return;
    }
    // The indices in m_rows stay valid, as both lists have the same length and order.
    const QList<PlacedNode> previous = std::exchange(m_nodes, nodes);
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const qsizetype i = m_rows.at(row);
        // Must come before moveTo, while the rows are still those the view knows. Without a role
        // list, the signal covers every role.
        if (!samePlace(previous.at(i), m_nodes.at(i)))
            emit dataChanged(index(int(row)), index(int(row)));
    }
    // The ids are the same, but moved frames may have entered or left the area.
    moveTo(rowsIn(m_area));
}

void PlacedNodeModel::setRealizedArea(const QRectF &area) {
    if (area == m_area)
        return;
    m_area = area;
    moveTo(rowsIn(m_area));
}

int PlacedNodeModel::rowCount(const QModelIndex &parent) const {
    // A flat list: rows have no children of their own.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlacedNodeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PlacedNode &placed = nodeAt(index.row());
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

/*
 * Offers the map's outline as a flat list model whose rows exist only while accessibility is
 * active. New nodes and activation changes both lead to rebuild, which computes the entries and
 * resets the model only if they differ.
 */
#include "views/map/canvas/MapOutlineModel.h"

MapOutlineModel::MapOutlineModel(QObject *parent)
    : QAbstractListModel(parent), m_active(QAccessible::isActive()) {
    // The constructor reads the current state once; later changes arrive through this observer,
    // which the destructor must remove so that Qt keeps no pointer to a dead object.
    QAccessible::installActivationObserver(this);
}

MapOutlineModel::~MapOutlineModel() {
    QAccessible::removeActivationObserver(this);
}

void MapOutlineModel::setNodes(const QList<PlacedNode> &nodes, bool masked) {
    // The nodes are kept even while inactive, so that a later activation can build the outline
    // without another call from the canvas.
    m_nodes = nodes;
    m_masked = masked;
    rebuild();
}

void MapOutlineModel::accessibilityActiveChanged(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    rebuild();
}

void MapOutlineModel::rebuild() {
    QList<MapOutline::Entry> entries;
    if (m_active)
        entries = MapOutline::entries(m_nodes, m_masked);
    // An unchanged outline causes no reset, so attached views keep their items.
    if (entries == m_entries)
        return;
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int MapOutlineModel::rowCount(const QModelIndex &parent) const {
    // A list has no nested rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant MapOutlineModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MapOutline::Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case DepthRole:
        return int(entry.depth);
    case LevelTextRole:
        return MapOutline::levelText(entry.depth);
    case FrameXRole:
        return entry.frame.x();
    case FrameYRole:
        return entry.frame.y();
    case FrameWidthRole:
        return entry.frame.width();
    case FrameHeightRole:
        return entry.frame.height();
    default:
        return {};
    }
}

QHash<int, QByteArray> MapOutlineModel::roleNames() const {
    return {{NameRole, "name"},
            {DepthRole, "depth"},
            {LevelTextRole, "levelText"},
            {FrameXRole, "frameX"},
            {FrameYRole, "frameY"},
            {FrameWidthRole, "frameWidth"},
            {FrameHeightRole, "frameHeight"}};
}

#pragma once

#include "views/map/canvas/MapOutline.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <qqmlintegration.h>

// The canvas's nodes for assistive technology: the whole outline while a
// screen reader (any accessibility client) is active, and no rows
// otherwise, so that a large map costs nothing when nobody reads it.
class MapOutlineModel : public QAbstractListModel, private QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The canvas makes its outline")
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DepthRole,
        LevelTextRole,
        FrameXRole,
        FrameYRole,
        FrameWidthRole,
        FrameHeightRole,
    };

    explicit MapOutlineModel(QObject *parent = nullptr);
    ~MapOutlineModel() override;

    void setNodes(const QList<PlacedNode> &nodes, bool masked);
    const QList<MapOutline::Entry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void accessibilityActiveChanged(bool active) override;
    void rebuild();

    QList<PlacedNode> m_nodes;
    bool m_masked = false;
    bool m_active = false;
    QList<MapOutline::Entry> m_entries;
};

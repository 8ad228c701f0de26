#pragma once

#include "views/map/canvas/MapOutline.h"

#include <QObject>
#include <QRectF>
#include <qqmlintegration.h>

// The map's node that has the keyboard: the canvas takes the focus as one
// stop, and the arrow keys walk its nodes in reading order (each node
// followed by its subtree), Home and End to the first and the last. It
// follows the layout: a new layout keeps the place when the map still has
// it, and the first node otherwise.
class NodeFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The canvas makes its node focus")
    Q_PROPERTY(int current READ current NOTIFY currentChanged)
    // The current node's box in layout points; empty without nodes.
    Q_PROPERTY(QRectF frame READ frame NOTIFY currentChanged)
    // What a reader says for it: the node's label, and its level.
    Q_PROPERTY(QString name READ name NOTIFY currentChanged)
    Q_PROPERTY(QString levelText READ levelText NOTIFY currentChanged)
    Q_PROPERTY(int count READ count NOTIFY currentChanged)

public:
    explicit NodeFocus(QObject *parent = nullptr);

    void setNodes(const QList<PlacedNode> &nodes, bool masked);

    int current() const { return m_current; }
    QRectF frame() const;
    QString name() const;
    QString levelText() const;
    int count() const { return int(m_entries.size()); }

    // Moves by the key (Qt::Key); whether the key is one of the walk's.
    Q_INVOKABLE bool moveByKey(int key);

signals:
    void currentChanged();

private:
    void setCurrent(int index);

    QList<MapOutline::Entry> m_entries;
    int m_current = -1;
};

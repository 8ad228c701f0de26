#pragma once

#include "views/map/canvas/TreeLayout.h"

#include <QList>
#include <QRectF>
#include <QString>

// What a screen reader walks through in place of the drawn map: every placed
// node, realized or not, in reading order (each node followed by its
// subtree, siblings in the layout's order), with its depth.
namespace MapOutline {

struct Entry {
    QString name;     // the node's label; a masked document's root hides it
    qint64 depth = 0; // 0 for the root
    QRectF frame;     // the node's box in layout points
    bool operator==(const Entry &) const = default;
};

// The layout's nodes in reading order. A masked document's root is named
// like its masked card, never by its label (the document's title).
QList<Entry> entries(const QList<PlacedNode> &nodes, bool masked);

// The depth as a screen reader announces it: "Level 1" for the root.
QString levelText(qint64 depth);

} // namespace MapOutline

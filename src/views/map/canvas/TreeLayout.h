#pragma once

#include "model/Models.h"
#include "views/map/canvas/TreeOrientation.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <initializer_list>

// The mind map's tree layout: a document's flat node list becomes boxes and
// connector polylines in layout points (origin at the content's top-left, y
// downwards). Pure functions: nothing is kept between calls.

// One placed box.
struct PlacedNode {
    MapNode node;
    qint64 depth = 0;   // 0 for the root
    qint64 branch = -1; // the top-level branch the node belongs to; -1 for the root
    QRectF frame;
};

// A connector's points: at most four, kept inline, so that a large map's
// connectors cost no allocation and little memory.
class ConnectorPoints {
public:
    static constexpr qsizetype capacity = 4;

    ConnectorPoints() = default;
    ConnectorPoints(std::initializer_list<QPointF> points) {
        for (const QPointF &point : points)
            append(point);
    }

    // A point beyond the fourth is dropped.
    void append(const QPointF &point) {
        Q_ASSERT(m_count < capacity);
        if (m_count < capacity)
            m_points[m_count++] = point;
    }
    qsizetype size() const { return m_count; }
    const QPointF &at(qsizetype i) const { return m_points[size_t(i)]; }
    const QPointF *begin() const { return m_points.data(); }
    const QPointF *end() const { return m_points.data() + m_count; }

private:
    std::array<QPointF, capacity> m_points;
    quint8 m_count = 0;
};

// One polyline to stroke.
struct Connector {
    ConnectorPoints points;
    bool heavy = false; // drawn with the thicker stroke
};

struct LayoutResult {
    QList<PlacedNode> nodes;     // in placement (drawing) order
    QList<Connector> connectors; // in creation order
    QSizeF size = QSizeF(0, 0);  // the content's extent, margins included
};

// Node id → the node's children reached by the walk, in order. A node without
// children may have an empty list or no entry.
using ChildrenMap = QHash<QString, QList<MapNode>>;

namespace TreeLayout {

struct Measure {
    double height = 0;
    int lines = 1;
};

// The breadth-first children of the nodes reachable from root; each id is
// taken once, at its first occurrence.
ChildrenMap childrenByParent(const MindMapDocument &document, const MapNode &root);
// A box's estimated height from its label's length (1 to 5 lines).
Measure measureNode(const QString &label, qint64 depth, double width);
// The left edge of the horizontal layout's column for a depth.
double columnX(qint64 depth);
// The user-perceived characters (grapheme clusters) of a text.
qsizetype characterCount(const QString &text);

LayoutResult layoutHorizontal(const MapNode &root, const ChildrenMap &children);
LayoutResult layoutVertical(const MapNode &root, const ChildrenMap &children, double viewportWidth);

// The layout the canvas draws: the document's root and its tree in the
// orientation; a viewport width of 0 or less counts as 1200. Empty (size
// 0 × 0) when the document has no root.
LayoutResult layoutDocument(const MindMapDocument &document, TreeOrientation orientation,
                            double viewportWidth);

} // namespace TreeLayout

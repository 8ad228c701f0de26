#include "views/map/canvas/MapOutline.h"

#include "views/home/HomeTexts.h"

#include <QHash>

namespace MapOutline {

QList<Entry> entries(const QList<PlacedNode> &nodes, bool masked) {
    // Children by parent in the layout's order; the layout places every node
    // once, so ids are unique here.
    QHash<QString, QList<qsizetype>> children;
    QList<qsizetype> roots;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const PlacedNode &placed = nodes.at(i);
        if (placed.depth == 0 || !placed.node.parentId)
            roots.append(i);
        else
            children[*placed.node.parentId].append(i);
    }
    QList<Entry> result;
    result.reserve(nodes.size());
    // Depth first without recursion: a deep map must not exhaust the stack.
    QList<qsizetype> stack;
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        stack.append(*it);
    while (!stack.isEmpty()) {
        const PlacedNode &placed = nodes.at(stack.takeLast());
        const bool hidden = masked && placed.depth == 0;
        result.append({hidden ? HomeTexts::maskedAccessibleName() : placed.node.label, placed.depth,
                       placed.frame});
        const QList<qsizetype> below = children.value(placed.node.id);
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack.append(*it);
    }
    return result;
}

QString levelText(qint64 depth) {
    return QStringLiteral("Level %1").arg(depth + 1);
}

} // namespace MapOutline

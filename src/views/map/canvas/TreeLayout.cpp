#include "views/map/canvas/TreeLayout.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Horizontal box widths by depth.
double horizontalWidth(qint64 depth) {
    if (depth <= 0)
        return 220;
    if (depth == 1)
        return 200;
    return 180;
}

double fontSize(qint64 depth) {
    if (depth <= 0)
        return 18;
    if (depth == 1)
        return 15;
    return 13;
}

TreeLayout::Measure measureCount(qsizetype characters, qint64 depth, double width) {
    const double f = fontSize(depth);
    const double count = double(characters);
    const double perLine = std::max((width - 28) / (0.55 * f), 8.0);
    const double lines = std::min(std::max(std::ceil(count / perLine), 1.0), 5.0);
    return {f * lines * 1.3 + 26, int(lines)};
}

// The reached tree in breadth-first order, by position: the root at 0, and
// the children of each node at consecutive positions, in order. Both
// layouts work on positions, so that a large map costs one hash lookup per
// node and no lookups while placing.
struct Tree {
    // Positions fit in an int: a document cannot hold 2^31 nodes in memory.
    // Narrow entries keep the walk's working set small on large maps.
    QList<const MapNode *> nodes;
    QList<int> firstChild; // position of the first child
    QList<int> childCount;
    QList<int> parent; // -1 for the root
    // The label's characters, counted once per node (the placements would
    // otherwise revisit every label's text in tree order).
    QList<int> characters;

    void reserve(qsizetype count) {
        characters.reserve(count);
        nodes.reserve(count);
        firstChild.reserve(count);
        childCount.reserve(count);
        parent.reserve(count);
    }
    void add(const MapNode *node, qsizetype parentAt, qsizetype labelCharacters) {
        characters.append(int(labelCharacters));
        nodes.append(node);
        firstChild.append(0);
        childCount.append(0);
        parent.append(int(parentAt));
    }
};

// The walk of the document itself: children grouped by the first node of
// their parent's id, each id taken once, at its first breadth-first
// occurrence (siblings in list order).
Tree walkDocument(const MindMapDocument &document, qsizetype rootIndex) {
    const QList<MapNode> &nodes = document.nodes;
    const qsizetype count = nodes.size();
    // Every id stands for the first node that has it: its key. The views
    // look into the document's own strings, which outlive the walk.
    QHash<QStringView, int> firstWithId;
    firstWithId.reserve(count);
    QList<int> keyOf(count);
    QList<int> characters(count);
    for (qsizetype i = 0; i < count; ++i) {
        characters[i] = int(TreeLayout::characterCount(nodes.at(i).label));
        // One lookup: a new entry starts at 0, so entries hold the key + 1.
        int &entry = firstWithId[QStringView(nodes.at(i).id)];
        if (entry == 0)
            entry = int(i) + 1;
        keyOf[i] = entry - 1;
    }

    // Children lists by parent key, in list order (linked through next).
    QList<int> head(count, -1);
    QList<int> tail(count, -1);
    QList<int> next(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        const MapNode &node = nodes.at(i);
        if (!node.parentId)
            continue;
        const auto parent = firstWithId.constFind(QStringView(*node.parentId));
        if (parent == firstWithId.cend())
            continue; // names no node: never reached
        const int key = *parent - 1;
        if (tail.at(key) < 0)
            head[key] = int(i);
        else
            next[tail.at(key)] = int(i);
        tail[key] = int(i);
    }

    QList<bool> seen(count, false); // by key
    QList<int> indexAt;             // document index of each position
    indexAt.reserve(count);
    Tree tree;
    tree.reserve(count);
    tree.add(&nodes.at(rootIndex), -1, characters.at(rootIndex));
    indexAt.append(int(rootIndex));
    seen[keyOf.at(rootIndex)] = true;
    for (qsizetype at = 0; at < tree.nodes.size(); ++at) {
        tree.firstChild[at] = int(tree.nodes.size());
        for (int kid = head.at(keyOf.at(indexAt.at(at))); kid >= 0; kid = next.at(kid)) {
            if (seen.at(keyOf.at(kid)))
                continue;
            seen[keyOf.at(kid)] = true;
            tree.add(&nodes.at(kid), at, characters.at(kid));
            indexAt.append(kid);
        }
        tree.childCount[at] = int(tree.nodes.size()) - tree.firstChild.at(at);
    }
    return tree;
}

// The same tree from a children map (ids already unique); an id met twice is
// not followed again, so no map can make the walk loop.
Tree walkChildren(const MapNode &root, const ChildrenMap &children) {
    Tree tree;
    tree.reserve(children.size() + 1);
    QSet<QString> seen{root.id};
    tree.add(&root, -1, TreeLayout::characterCount(root.label));
    for (qsizetype at = 0; at < tree.nodes.size(); ++at) {
        tree.firstChild[at] = int(tree.nodes.size());
        const auto kids = children.constFind(tree.nodes.at(at)->id);
        if (kids != children.cend()) {
            for (const MapNode &kid : *kids) {
                if (seen.contains(kid.id))
                    continue;
                seen.insert(kid.id);
                tree.add(&kid, at, TreeLayout::characterCount(kid.label));
            }
        }
        tree.childCount[at] = int(tree.nodes.size()) - tree.firstChild.at(at);
    }
    return tree;
}

// The recursive placements are walked with explicit stacks, so that a chain
// of any depth (a synced or hand-edited document can hold one) cannot
// overflow the call stack. The orders are those of the recursion.

// Horizontal: each node after its descendants; a parent is centred on its
// first and last child.
LayoutResult placeHorizontal(const Tree &tree) {
    LayoutResult result;
    const qsizetype count = tree.nodes.size();
    result.nodes.reserve(count);
    result.connectors.reserve(count);
    // Flat arrays by position and by placement index, instead of lookups by
    // id: the connectors need each node's parent box.
    QList<int> placedAt(count, -1);
    QList<int> positionOf;
    positionOf.reserve(count);

    struct Frame {
        int at;
        qint64 depth;
        qint64 branch;
        qsizetype next = 0;
        double firstCentre = 0;
        double lastCentre = 0;
    };
    double cursorY = 60;
    QList<Frame> stack{{0, 0, -1}};
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        const qsizetype kids = tree.childCount.at(top.at);
        if (top.next < kids) {
            const int kid = tree.firstChild.at(top.at) + int(top.next);
            const qint64 branch = top.depth == 0 ? top.next : top.branch;
            const qint64 depth = top.depth + 1;
            ++top.next;
            stack.append({kid, depth, branch});
            continue;
        }
        const double w = horizontalWidth(top.depth);
        const double h = measureCount(tree.characters.at(top.at), top.depth, w).height;
        double centre;
        if (kids == 0) {
            centre = cursorY + h / 2;
            cursorY = cursorY + h + 18;
        } else {
            centre = (top.firstCentre + top.lastCentre) / 2;
            cursorY = std::max(cursorY, centre + h / 2 + 18);
            if (top.depth == 1)
                cursorY = cursorY + 18;
        }
        placedAt[top.at] = int(result.nodes.size());
        positionOf.append(top.at);
        result.nodes.append({*tree.nodes.at(top.at), top.depth, top.branch,
                             QRectF(TreeLayout::columnX(top.depth), centre - h / 2, w, h)});
        stack.removeLast();
        if (!stack.isEmpty()) {
            Frame &parent = stack.last();
            if (parent.next == 1)
                parent.firstCentre = centre;
            parent.lastCentre = centre;
        }
    }

    // A child's parent id names its walk parent: the one placed node with
    // that id.
    double maxX = 0;
    double maxY = 0;
    for (qsizetype i = 0; i < result.nodes.size(); ++i) {
        maxX = std::max(maxX, result.nodes.at(i).frame.right());
        maxY = std::max(maxY, result.nodes.at(i).frame.bottom());
    }
    const PlacedNode *placed = result.nodes.constData();
    for (qsizetype i = 0; i < result.nodes.size(); ++i) {
        const PlacedNode &child = placed[i];
        const int parentAt = tree.parent.at(positionOf.at(i));
        if (parentAt < 0)
            continue;
        const QRectF p = placed[placedAt.at(parentAt)].frame;
        const QRectF c = child.frame;
        const double pMidY = p.center().y();
        const double cMidY = c.center().y();
        result.connectors.append({{QPointF(p.right(), pMidY), QPointF(p.right() + 36, pMidY),
                                   QPointF(p.right() + 36, cMidY), QPointF(c.left(), cMidY)},
                                  child.depth == 1});
    }
    result.size = QSizeF(maxX + 60, maxY + 60);
    return result;
}

// Vertical: one column per top-level branch, each node before its
// descendants, indented by depth below its parent.
void placeColumn(const Tree &tree, qsizetype top, double &cursorY, qint64 branch, double columnX,
                 LayoutResult &result) {
    struct Pending {
        qsizetype at;
        qint64 depth;
        qsizetype parent; // index into result.nodes; -1 for the column's top
    };
    QList<Pending> stack{{top, 1, -1}};
    while (!stack.isEmpty()) {
        const Pending pending = stack.takeLast();
        const double indent = double(pending.depth - 1) * 26;
        const double w = std::max(220 - indent, 130.0);
        const double h = measureCount(tree.characters.at(pending.at), pending.depth, w).height;
        const QRectF frame(columnX + indent, cursorY, w, h);
        const qsizetype placedAt = result.nodes.size();
        result.nodes.append({*tree.nodes.at(pending.at), pending.depth, branch, frame});
        if (pending.parent >= 0) {
            const QRectF parent = result.nodes.at(pending.parent).frame;
            const double midY = frame.center().y();
            result.connectors.append(
                {{QPointF(parent.left() + 12, parent.bottom()), QPointF(parent.left() + 12, midY),
                  QPointF(frame.left(), midY)},
                 false});
        }
        cursorY = cursorY + h + 10;
        const qsizetype first = tree.firstChild.at(pending.at);
        for (qsizetype i = tree.childCount.at(pending.at) - 1; i >= 0; --i)
            stack.append({first + i, pending.depth + 1, placedAt});
    }
}

LayoutResult placeVertical(const Tree &tree, double viewportWidth) {
    LayoutResult result;
    result.nodes.reserve(tree.nodes.size());
    result.connectors.reserve(tree.nodes.size() + 8);
    const MapNode &root = *tree.nodes.first();
    const qsizetype kidCount = tree.childCount.first();
    const qsizetype firstKid = tree.firstChild.first();

    const double m = (std::max(viewportWidth - 84 - 60, 220.0) + 32) / 252;
    qsizetype cols = qsizetype(m);
    cols = std::min(cols, kidCount);
    cols = std::max(cols, qsizetype(1));
    const double rowWidth = double(cols) * 220 + double(cols - 1) * 32;

    const double rootWidth = std::max(std::min(rowWidth * 0.5, 420.0), 260.0);
    const double rootHeight = measureCount(tree.characters.first(), 0, rootWidth).height;
    const double rootX = std::max((rowWidth - rootWidth) * 0.5, 0.0) + 84;
    const QRectF rootFrame(rootX, 60, rootWidth, rootHeight);
    result.nodes.append({root, 0, -1, rootFrame});

    double rowTop = rootFrame.bottom() + 70;
    double rightExtent = rootFrame.right();
    double previousBusY = rootFrame.bottom();
    const qsizetype rows = (kidCount + cols - 1) / cols;
    for (qsizetype r = 0; r < rows; ++r) {
        const double busY = rowTop - 28;
        double rowBottom = rowTop;
        double smallestDrop = 0;
        double largestDrop = 0;
        for (qsizetype i = 0; i < cols && r * cols + i < kidCount; ++i) {
            const double x = 84 + double(i) * 252;
            double cursorY = rowTop;
            placeColumn(tree, firstKid + r * cols + i, cursorY, r * cols + i, x, result);
            const double dropX = x + 100;
            if (i == 0)
                smallestDrop = dropX;
            largestDrop = dropX;
            result.connectors.append({{QPointF(dropX, busY), QPointF(dropX, rowTop)}, true});
            rowBottom = std::max(rowBottom, cursorY - 10);
            rightExtent = std::max(rightExtent, x + 220);
        }
        if (r == 0) {
            const double rootMidX = rootFrame.center().x();
            const double left = std::min(rootMidX, smallestDrop);
            result.connectors.append(
                {{QPointF(rootMidX, rootFrame.bottom()), QPointF(rootMidX, busY)}, true});
            result.connectors.append(
                {{QPointF(left, busY), QPointF(std::max(rootMidX, largestDrop), busY)}, true});
            if (rows > 1)
                result.connectors.append({{QPointF(left, busY), QPointF(60, busY)}, true});
        } else {
            result.connectors.append(
                {{QPointF(60, previousBusY), QPointF(60, busY), QPointF(largestDrop, busY)}, true});
        }
        previousBusY = busY;
        rowTop = rowBottom + 70 + 28;
    }

    double maxY = rootFrame.bottom();
    for (const PlacedNode &placed : result.nodes)
        maxY = std::max(maxY, placed.frame.bottom());
    result.size = QSizeF(rightExtent + 60, maxY + 60);
    return result;
}

} // namespace

namespace TreeLayout {

ChildrenMap childrenByParent(const MindMapDocument &document, const MapNode &root) {
    // The walk starts at the document's own node when root is one of them.
    qsizetype rootIndex = -1;
    for (qsizetype i = 0; i < document.nodes.size() && rootIndex < 0; ++i) {
        if (document.nodes.at(i) == root)
            rootIndex = i;
    }
    MindMapDocument withRoot;
    const MindMapDocument *source = &document;
    if (rootIndex < 0) {
        withRoot = document;
        withRoot.nodes.prepend(root);
        source = &withRoot;
        rootIndex = 0;
    }
    const Tree tree = walkDocument(*source, rootIndex);
    ChildrenMap result;
    result.reserve(tree.nodes.size());
    for (qsizetype at = 0; at < tree.nodes.size(); ++at) {
        QList<MapNode> kids;
        kids.reserve(tree.childCount.at(at));
        for (qsizetype i = 0; i < tree.childCount.at(at); ++i)
            kids.append(*tree.nodes.at(tree.firstChild.at(at) + i));
        result.insert(tree.nodes.at(at)->id, kids);
    }
    return result;
}

qsizetype characterCount(const QString &text) {
    // Below U+0300 no character joins its neighbour, except CR LF, which is
    // one character; that covers most labels without the boundary finder.
    bool simple = true;
    qsizetype pairs = 0;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= 0x300) {
            simple = false;
            break;
        }
        if (c == u'\n' && i > 0 && chars[i - 1].unicode() == u'\r')
            ++pairs;
    }
    if (simple)
        return text.size() - pairs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

Measure measureNode(const QString &label, qint64 depth, double width) {
    return measureCount(characterCount(label), depth, width);
}

double columnX(qint64 depth) {
    if (depth <= 0)
        return 60;
    if (depth == 1)
        return 352;
    return 624 + 252 * double(depth - 2);
}

LayoutResult layoutHorizontal(const MapNode &root, const ChildrenMap &children) {
    return placeHorizontal(walkChildren(root, children));
}

LayoutResult layoutVertical(const MapNode &root, const ChildrenMap &children,
                            double viewportWidth) {
    return placeVertical(walkChildren(root, children), viewportWidth);
}

LayoutResult layoutDocument(const MindMapDocument &document, TreeOrientation orientation,
                            double viewportWidth) {
    const double width = viewportWidth > 0 ? viewportWidth : 1200;
    const auto root = std::find_if(document.nodes.cbegin(), document.nodes.cend(),
                                   [](const MapNode &node) { return !node.parentId; });
    if (root == document.nodes.cend())
        return {};
    // The same walk as childrenByParent, kept in positions.
    const Tree tree = walkDocument(document, root - document.nodes.cbegin());
    return orientation == TreeOrientation::Vertical ? placeVertical(tree, width)
                                                    : placeHorizontal(tree);
}

} // namespace TreeLayout

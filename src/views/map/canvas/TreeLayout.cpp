#include "views/map/canvas/TreeLayout.h"

#include "views/map/canvas/NodeIdTable.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // One narrow record per position: the placements visit the positions
    // depth first, out of their order, and on a large map each record read
    // is a miss.
    struct Entry {
        int node;       // index into copies
        int firstChild; // position of the first child
        int childCount;
        int parent; // -1 for the root
        // The label's characters, counted once per node (the placements
        // would otherwise revisit every label's text in tree order).
        int characters;
    };
    std::vector<Entry> positions;
    // Copies of the nodes, which the result takes over (see placedNodes).
    std::vector<MapNode> copies;

    qsizetype size() const { return qsizetype(positions.size()); }
    void add(qsizetype node, qsizetype parentAt, qsizetype labelCharacters) {
        positions.push_back({int(node), 0, 0, int(parentAt), int(labelCharacters)});
    }
};

// The walk of the document itself: children grouped by the first node of
// their parent's id, each id taken once, at its first breadth-first
// occurrence (siblings in list order).
Tree walkDocument(const MindMapDocument &document, qsizetype rootIndex) {
    const QList<MapNode> &nodes = document.nodes;
    const qsizetype count = nodes.size();
    // How many nodes ahead the lookups' memory is fetched; see NodeIdTable.
    constexpr qsizetype ahead = 8;

    // One pass over the document's strings, the only one: on a large map
    // they lie in more memory than the cache holds. The ids go to the
    // table, the labels are counted, and each node is copied while its
    // strings are at hand: a copy takes a reference on each string, a
    // locked increment that waits for the string's cache line.
    Tree tree;
    tree.copies.reserve(count);
    NodeIdTable ids(count);
    std::vector<int> characters(count);
    for (qsizetype i = 0; i < count; ++i) {
        const MapNode &node = tree.copies.emplace_back(nodes.at(i));
        ids.append(node);
        characters[i] = int(TreeLayout::characterCount(node.label));
    }

    // Every id stands for the first node that has it: its key.
    std::vector<int> keyOf(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i + ahead < count)
            ids.fetchIdSlot(i + ahead);
        keyOf[i] = ids.firstOrAdd(i);
    }

    // Each node's parent key; -1 when it has no parent or its parent id
    // names no node (it is never reached).
    std::vector<int> parentKey(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i + 3 * ahead < count)
            ids.fetchParentSlot(i + 3 * ahead);
        if (i + 2 * ahead < count)
            ids.fetchParentCandidate(i + 2 * ahead);
        if (i + ahead < count)
            ids.fetchParentCandidateId(i + ahead);
        parentKey[i] = ids.parentOf(i);
    }

    // The children of each key side by side, in list order: a counting sort
    // by parent key, which the walk then reads in order rather than
    // following links about memory.
    std::vector<int> childStart(count + 1, 0);
    for (const int key : parentKey) {
        if (key >= 0)
            ++childStart[key + 1];
    }
    for (qsizetype key = 0; key < count; ++key)
        childStart[key + 1] += childStart[key];
    // What the walk reads of a child travels with it, so that the walk reads
    // the lists in order and looks nothing up elsewhere.
    struct Child {
        int index;
        int key;
        int characters;
    };
    std::vector<Child> children(childStart[count]);
    std::vector<int> filled(childStart.begin(), childStart.end() - 1);
    for (qsizetype i = 0; i < count; ++i) {
        if (parentKey[i] >= 0)
            children[filled[parentKey[i]]++] = {int(i), keyOf[i], characters[i]};
    }

    std::vector<bool> seen(count, false); // by key
    std::vector<int> keyAt;               // the key of each position
    keyAt.reserve(count);
    tree.positions.reserve(count);
    tree.add(rootIndex, -1, characters[rootIndex]);
    keyAt.push_back(keyOf[rootIndex]);
    seen[keyOf[rootIndex]] = true;
    for (qsizetype at = 0; at < qsizetype(keyAt.size()); ++at) {
        // The positions queued a little further on have their children
        // fetched now, their list bounds first.
        if (at + 2 * ahead < qsizetype(keyAt.size()))
            __builtin_prefetch(&childStart[keyAt[at + 2 * ahead]]);
        if (at + ahead < qsizetype(keyAt.size()))
            __builtin_prefetch(children.data() + childStart[keyAt[at + ahead]]);
        tree.positions[at].firstChild = int(keyAt.size());
        const int key = keyAt[at];
        for (int c = childStart[key]; c < childStart[key + 1]; ++c) {
            const Child &kid = children[c];
            if (seen[kid.key])
                continue;
            seen[kid.key] = true;
            tree.add(kid.index, at, kid.characters);
            keyAt.push_back(kid.key);
        }
        tree.positions[at].childCount = int(keyAt.size()) - tree.positions[at].firstChild;
    }
    return tree;
}

// The same tree from a children map (ids already unique); an id met twice is
// not followed again, so no map can make the walk loop.
Tree walkChildren(const MapNode &root, const ChildrenMap &children) {
    Tree tree;
    tree.positions.reserve(children.size() + 1);
    tree.copies.reserve(children.size() + 1);
    QSet<QString> seen{root.id};
    const auto reach = [&tree](const MapNode &node, qsizetype parentAt) {
        tree.add(qsizetype(tree.copies.size()), parentAt, TreeLayout::characterCount(node.label));
        tree.copies.push_back(node);
    };
    reach(root, -1);
    for (qsizetype at = 0; at < tree.size(); ++at) {
        tree.positions[at].firstChild = int(tree.size());
        const auto kids = children.constFind(tree.copies[tree.positions[at].node].id);
        if (kids != children.cend()) {
            for (const MapNode &kid : *kids) {
                if (seen.contains(kid.id))
                    continue;
                seen.insert(kid.id);
                reach(kid, at);
            }
        }
        tree.positions[at].childCount = int(tree.size()) - tree.positions[at].firstChild;
    }
    return tree;
}

// A placed box before it is given its node: the placements work on these
// narrow records, in placement order, and the boxes get their nodes at the
// end (see placedNodes).
struct Box {
    int node;   // index into the tree's copies
    int parent; // the parent's position; -1 for the root
    int depth;
    int branch; // -1 for the root
    QRectF frame;
};

// The result's nodes: each box with its node, taken over from the tree's
// copies. The copies lie in list order and the boxes jump about them, so
// the copies are fetched a few boxes ahead.
QList<PlacedNode> placedNodes(Tree &tree, const std::vector<Box> &boxes) {
    constexpr size_t ahead = 16;
    QList<PlacedNode> placed;
    placed.reserve(qsizetype(boxes.size()));
    for (size_t b = 0; b < boxes.size(); ++b) {
        if (b + ahead < boxes.size()) {
            const auto *record =
                reinterpret_cast<const char *>(&tree.copies[boxes[b + ahead].node]);
            __builtin_prefetch(record);
            __builtin_prefetch(record + sizeof(MapNode) - 1);
        }
        const Box &box = boxes[b];
        placed.emplace_back(
            PlacedNode{std::move(tree.copies[box.node]), box.depth, box.branch, box.frame});
    }
    return placed;
}

// The recursive placements are walked with explicit stacks, so that a chain
// of any depth (a synced or hand-edited document can hold one) cannot
// overflow the call stack. The orders are those of the recursion.

// Horizontal: each node after its descendants; a parent is centred on its
// first and last child.
LayoutResult placeHorizontal(Tree tree) {
    const qsizetype count = tree.size();
    std::vector<Box> boxes;
    boxes.reserve(count);
    // A box's vertical middle, by position: a connector runs from its
    // parent's middle, and the parent is placed after its children.
    std::vector<double> middleAt(count);

    struct Frame {
        int at;
        int depth;
        int branch;
        int next = 0;
        double firstCentre = 0;
        double lastCentre = 0;
    };
    double cursorY = 60;
    std::vector<Frame> stack{{0, 0, -1}};
    while (!stack.empty()) {
        Frame &top = stack.back();
        const Tree::Entry &entry = tree.positions[top.at];
        if (top.next < entry.childCount) {
            const int kid = entry.firstChild + top.next;
            const int branch = top.depth == 0 ? top.next : top.branch;
            const int depth = top.depth + 1;
            ++top.next;
            stack.push_back({kid, depth, branch});
            continue;
        }
        const double w = horizontalWidth(top.depth);
        const double h = measureCount(entry.characters, top.depth, w).height;
        double centre;
        if (entry.childCount == 0) {
            centre = cursorY + h / 2;
            cursorY = cursorY + h + 18;
        } else {
            centre = (top.firstCentre + top.lastCentre) / 2;
            cursorY = std::max(cursorY, centre + h / 2 + 18);
            if (top.depth == 1)
                cursorY = cursorY + 18;
        }
        const QRectF frame(TreeLayout::columnX(top.depth), centre - h / 2, w, h);
        middleAt[top.at] = frame.center().y();
        boxes.push_back({entry.node, entry.parent, top.depth, top.branch, frame});
        stack.pop_back();
        if (!stack.empty()) {
            Frame &parent = stack.back();
            if (parent.next == 1)
                parent.firstCentre = centre;
            parent.lastCentre = centre;
        }
    }

    LayoutResult result;
    result.connectors.reserve(count);
    double maxX = 0;
    double maxY = 0;
    for (const Box &child : boxes) {
        maxX = std::max(maxX, child.frame.right());
        maxY = std::max(maxY, child.frame.bottom());
        if (child.parent < 0)
            continue;
        // The parent's column, one depth in.
        const double parentRight =
            TreeLayout::columnX(child.depth - 1) + horizontalWidth(child.depth - 1);
        const double pMidY = middleAt[child.parent];
        const double cMidY = child.frame.center().y();
        result.connectors.append(
            {{QPointF(parentRight, pMidY), QPointF(parentRight + 36, pMidY),
              QPointF(parentRight + 36, cMidY), QPointF(child.frame.left(), cMidY)},
             child.depth == 1});
    }
    result.size = QSizeF(maxX + 60, maxY + 60);
    result.nodes = placedNodes(tree, boxes);
    return result;
}

// Vertical: one column per top-level branch, each node before its
// descendants, indented by depth below its parent.
void placeColumn(const Tree &tree, int top, double &cursorY, int branch, double columnX,
                 std::vector<Box> &boxes, QList<Connector> &connectors) {
    struct Pending {
        int at;
        int depth;
        qsizetype parentBox; // -1 for the column's top
    };
    std::vector<Pending> stack{{top, 1, -1}};
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const Tree::Entry &entry = tree.positions[pending.at];
        const double indent = double(pending.depth - 1) * 26;
        const double w = std::max(220 - indent, 130.0);
        const double h = measureCount(entry.characters, pending.depth, w).height;
        const QRectF frame(columnX + indent, cursorY, w, h);
        const qsizetype placedAt = qsizetype(boxes.size());
        boxes.push_back({entry.node, entry.parent, pending.depth, branch, frame});
        if (pending.parentBox >= 0) {
            const QRectF parent = boxes[pending.parentBox].frame;
            const double midY = frame.center().y();
            connectors.append({{QPointF(parent.left() + 12, parent.bottom()),
                                QPointF(parent.left() + 12, midY), QPointF(frame.left(), midY)},
                               false});
        }
        cursorY = cursorY + h + 10;
        for (int i = entry.childCount - 1; i >= 0; --i)
            stack.push_back({entry.firstChild + i, pending.depth + 1, placedAt});
    }
}

LayoutResult placeVertical(Tree tree, double viewportWidth) {
    LayoutResult result;
    std::vector<Box> boxes;
    boxes.reserve(tree.size());
    result.connectors.reserve(tree.size() + 8);
    const qsizetype kidCount = tree.positions.front().childCount;
    const int firstKid = tree.positions.front().firstChild;

    const double m = (std::max(viewportWidth - 84 - 60, 220.0) + 32) / 252;
    qsizetype cols = qsizetype(m);
    cols = std::min(cols, kidCount);
    cols = std::max(cols, qsizetype(1));
    const double rowWidth = double(cols) * 220 + double(cols - 1) * 32;

    const double rootWidth = std::max(std::min(rowWidth * 0.5, 420.0), 260.0);
    const double rootHeight = measureCount(tree.positions.front().characters, 0, rootWidth).height;
    const double rootX = std::max((rowWidth - rootWidth) * 0.5, 0.0) + 84;
    const QRectF rootFrame(rootX, 60, rootWidth, rootHeight);
    boxes.push_back({tree.positions.front().node, -1, 0, -1, rootFrame});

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
            placeColumn(tree, firstKid + int(r * cols + i), cursorY, int(r * cols + i), x, boxes,
                        result.connectors);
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
    for (const Box &box : boxes)
        maxY = std::max(maxY, box.frame.bottom());
    result.size = QSizeF(rightExtent + 60, maxY + 60);
    result.nodes = placedNodes(tree, boxes);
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
    result.reserve(tree.size());
    for (qsizetype at = 0; at < tree.size(); ++at) {
        QList<MapNode> kids;
        kids.reserve(tree.positions[at].childCount);
        for (qsizetype i = 0; i < tree.positions[at].childCount; ++i)
            kids.append(tree.copies[tree.positions[tree.positions[at].firstChild + i].node]);
        result.insert(tree.copies[tree.positions[at].node].id, kids);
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
    Tree tree = walkDocument(document, root - document.nodes.cbegin());
    return orientation == TreeOrientation::Vertical ? placeVertical(std::move(tree), width)
                                                    : placeHorizontal(std::move(tree));
}

} // namespace TreeLayout

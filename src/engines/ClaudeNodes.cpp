#include "engines/ClaudeClient.h"
#include "model/DocumentCoding.h"

#include <QHash>
#include <QSet>

namespace ClaudeClient {

namespace {

QString newId() {
    return DocumentCoding::uuidText(QUuid::createUuid());
}

// Unicode white space and line ends: the separators (Zs, Zl, Zp), tab,
// line feed to carriage return, and U+0085.
bool isWhitespaceOrLineEnd(QChar c) {
    return c.isSpace();
}

QString trimmed(const QString &text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isWhitespaceOrLineEnd(text.at(begin)))
        ++begin;
    while (end > begin && isWhitespaceOrLineEnd(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// The model's list may repeat ids, have several roots, dangle, or loop.
// Every node is kept; what is broken is re-attached to one root, so the map
// always draws as one tree.
QList<MapNode> normalizeNodes(const QList<MapNode> &input, const QString &title) {
    QList<MapNode> nodes;
    nodes.reserve(input.size() + 1);
    QSet<QString> used;
    for (const MapNode &raw : input) {
        MapNode node;
        node.label = trimmed(raw.label);
        node.id = raw.id.isEmpty() || used.contains(raw.id) ? newId() : raw.id;
        if (raw.parentId && !raw.parentId->isEmpty())
            node.parentId = raw.parentId;
        used.insert(node.id);
        nodes.append(node);
    }

    qsizetype rootIndex = -1;
    for (qsizetype i = 0; i < nodes.size() && rootIndex < 0; ++i)
        if (!nodes[i].parentId)
            rootIndex = i;
    if (rootIndex < 0) {
        for (qsizetype i = 0; i < nodes.size() && rootIndex < 0; ++i) {
            if (!used.contains(*nodes[i].parentId)) {
                nodes[i].parentId.reset();
                rootIndex = i;
            }
        }
    }
    if (rootIndex < 0) {
        nodes.prepend(MapNode{newId(), std::nullopt, title});
        rootIndex = 0;
    }
    const QString rootId = nodes[rootIndex].id;

    // Walks read the parents as they stood before any re-attachment.
    QHash<QString, MapNode> snapshot;
    for (const MapNode &node : nodes)
        snapshot.insert(node.id, node);
    const qsizetype limit = nodes.size();

    for (MapNode &node : nodes) {
        if (node.id == rootId)
            continue;
        if (!node.parentId || !snapshot.contains(*node.parentId)) {
            node.parentId = rootId;
            continue;
        }
        QString at = *node.parentId;
        for (qsizetype steps = 0;; ++steps) {
            if (at == rootId)
                break;
            const auto it = snapshot.constFind(at);
            if (steps >= limit || it == snapshot.constEnd() || !it->parentId) {
                node.parentId = rootId;
                break;
            }
            at = *it->parentId;
        }
    }
    return nodes;
}

} // namespace ClaudeClient

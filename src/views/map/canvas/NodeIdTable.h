#pragma once

#include "model/Models.h"

#include <QList>
#include <QStringView>

#include <vector>

// The first node of each id in a node list, found by the id's hash. Each
// slot keeps part of the hash beside the node's index, so that a probe reads
// a string only when the hashes agree: on a large map the ids lie in more
// memory than the cache holds, and every string read is a miss. The hashes
// are seeded per process, so no crafted set of ids can make probes long.
class NodeIdTable {
public:
    explicit NodeIdTable(const QList<MapNode> &nodes);

    static size_t hash(QStringView id);

    // The index of the first node with the id of nodes[index]; that node
    // itself when no earlier one was added with its id.
    int firstOrAdd(qsizetype index, size_t hash);
    // The index of the first node added with the id; -1 when there is none.
    int find(QStringView id, size_t hash) const;

    // A loop over many nodes fetches what a lookup will read a few nodes
    // before it makes it, so that the misses overlap: first the slot, then
    // the node that slot names, then that node's id.
    void fetchSlot(size_t hash) const;
    void fetchCandidate(size_t hash) const;
    void fetchCandidateId(size_t hash) const;

private:
    struct Slot {
        quint32 tag = 0;
        int index = -1; // -1: empty
    };

    const QList<MapNode> &m_nodes;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

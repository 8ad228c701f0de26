#pragma once

#include "model/Models.h"

#include <QStringView>

#include <vector>

// The ids and parent ids of a node list, and the first node of each id.
// The strings are copied into one compact pool as the nodes are appended,
// while the caller has them at hand: on a large map the document's own
// strings lie in more memory than the cache holds, and the lookups, which
// jump about the list, then read only the pool. Each slot keeps part of the
// hash beside the node's index, so that a probe compares strings only when
// the hashes agree. The hashes are seeded per process, so no crafted set of
// ids can make probes long.
class NodeIdTable {
public:
    // Room for count nodes.
    explicit NodeIdTable(qsizetype count);

    static size_t hash(QStringView id);

    // The next node of the list: its index is the number of nodes appended
    // before it.
    void append(const MapNode &node);
    // With the hashes given, so that tests can make ids collide.
    void append(const MapNode &node, size_t idHash, size_t parentHash);

    // Keys the id of node index, unless an earlier keyed node has it; the
    // index of the first keyed node with that id.
    int firstOrAdd(qsizetype index);
    // The first keyed node with the parent id of node index; -1 when it has
    // no parent id or no keyed node has that id.
    int parentOf(qsizetype index) const;

    // A loop over many nodes fetches what a lookup will read a few nodes
    // before it makes it, so that the misses overlap: first the slot, then
    // the record of the node that slot names, then that node's id.
    void fetchIdSlot(qsizetype index) const;
    void fetchParentSlot(qsizetype index) const;
    void fetchParentCandidate(qsizetype index) const;
    void fetchParentCandidateId(qsizetype index) const;

private:
    struct Slot {
        quint32 tag = 0;
        int index = -1; // -1: empty
    };
    // Where a node's strings lie in the pool: its id, then its parent id.
    struct Strings {
        size_t at;
        qsizetype idLength;
        qsizetype parentLength; // -1: no parent id
    };

    QStringView idOf(qsizetype index) const;
    int find(QStringView id, size_t hash) const;

    std::vector<char16_t> m_pool;
    std::vector<Strings> m_strings;
    std::vector<size_t> m_idHash;
    std::vector<size_t> m_parentHash;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

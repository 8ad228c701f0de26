/*
 * A hash table with open addressing and linear probing, whose slots hold node indices while the
 * strings stay in one pool. Nodes are appended first, which only stores strings and hashes;
 * firstOrAdd then makes an id findable, and parentOf finds only ids keyed by then. So all nodes
 * must be keyed before parents are looked up, or a parent later in the list is missed.
 */
#include "views/map/canvas/NodeIdTable.h"

#include <QHashFunctions>

namespace {

// The slot is chosen by the low bits; the tag holds the high ones.
quint32 tagOf(size_t hash) {
    return quint32(quint64(hash) >> 32);
}

} // namespace

NodeIdTable::NodeIdTable(qsizetype count) {
    // At most half full, so that probes stay short and always end.
    size_t capacity = 16;
    // The capacity stays a power of two, so that the mask can replace a modulo: 9 nodes need 18
    // slots and get 32, with mask 31. Appending more than count nodes would break the half-full
    // bound.
    while (capacity < size_t(count) * 2)
        capacity *= 2;
    m_slots.resize(capacity);
    m_mask = capacity - 1;
    m_strings.reserve(size_t(count));
    m_idHash.reserve(size_t(count));
    m_parentHash.reserve(size_t(count));
}

size_t NodeIdTable::hash(QStringView id) {
    return qHash(id, QHashSeed::globalSeed());
}

void NodeIdTable::append(const MapNode &node) {
    append(node, hash(node.id), node.parentId ? hash(*node.parentId) : 0);
}

void NodeIdTable::append(const MapNode &node, size_t idHash, size_t parentHash) {
    m_idHash.push_back(idHash);
    m_parentHash.push_back(parentHash);
    // Read through views: QString::utf16() would copy a string made from
    // raw or literal data to give it a terminating zero.
    const QStringView id = node.id;
    const QStringView parentId = node.parentId ? QStringView(*node.parentId) : QStringView();
    // The offset is taken before the pool grows. With 10 units in the pool, id "ab" and parent "r"
    // give {10, 2, 1}. A length of -1 keeps a missing parent id apart from an empty one.
    m_strings.push_back({m_pool.size(), id.size(), node.parentId ? parentId.size() : -1});
    m_pool.insert(m_pool.end(), id.utf16(), id.utf16() + id.size());
    m_pool.insert(m_pool.end(), parentId.utf16(), parentId.utf16() + parentId.size());
}

QStringView NodeIdTable::idOf(qsizetype index) const {
    const Strings &strings = m_strings[size_t(index)];
    return QStringView(m_pool.data() + strings.at, strings.idLength);
}

int NodeIdTable::firstOrAdd(qsizetype index) {
    const size_t hash = m_idHash[size_t(index)];
    const quint32 tag = tagOf(hash);
    for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        Slot &slot = m_slots[at];
        if (slot.index < 0) {
            slot = {tag, int(index)};
            return int(index);
        }
        // Equal tags do not prove equal ids, so the strings decide. Keying the same index twice
        // returns it again.
        if (slot.tag == tag && idOf(slot.index) == idOf(index))
            return slot.index;
    }
}

int NodeIdTable::parentOf(qsizetype index) const {
    const Strings &strings = m_strings[size_t(index)];
    if (strings.parentLength < 0)
        return -1;
    return find(QStringView(m_pool.data() + strings.at + strings.idLength, strings.parentLength),
                m_parentHash[size_t(index)]);
}

int NodeIdTable::find(QStringView id, size_t hash) const {
    const quint32 tag = tagOf(hash);
    for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        const Slot &slot = m_slots[at];
        if (slot.index < 0)
            return -1;
        if (slot.tag == tag && idOf(slot.index) == id)
            return slot.index;
    }
}

void NodeIdTable::fetchIdSlot(qsizetype index) const {
    __builtin_prefetch(&m_slots[m_idHash[size_t(index)] & m_mask]);
}

void NodeIdTable::fetchParentSlot(qsizetype index) const {
    __builtin_prefetch(&m_slots[m_parentHash[size_t(index)] & m_mask]);
}

void NodeIdTable::fetchParentCandidate(qsizetype index) const {
    // Reads the slot itself, so fetchParentSlot should run some nodes earlier. Only the first slot
    // of the probe is looked at: after a collision the hint names another node, which costs time
    // but never changes a result.
    const int candidate = m_slots[m_parentHash[size_t(index)] & m_mask].index;
    if (candidate >= 0)
        __builtin_prefetch(&m_strings[size_t(candidate)]);
}

void NodeIdTable::fetchParentCandidateId(qsizetype index) const {
    const int candidate = m_slots[m_parentHash[size_t(index)] & m_mask].index;
    if (candidate >= 0)
        __builtin_prefetch(m_pool.data() + m_strings[size_t(candidate)].at);
}

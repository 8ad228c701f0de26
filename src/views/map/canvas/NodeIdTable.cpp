#include "views/map/canvas/NodeIdTable.h"

#include <QHashFunctions>

namespace {

// The slot is chosen by the low bits; the tag holds the high ones.
quint32 tagOf(size_t hash) {
    return quint32(quint64(hash) >> 32);
}

} // namespace

NodeIdTable::NodeIdTable(const QList<MapNode> &nodes) : m_nodes(nodes) {
    // At most half full, so that probes stay short and always end.
    size_t capacity = 16;
    while (capacity < size_t(nodes.size()) * 2)
        capacity *= 2;
    m_slots.resize(capacity);
    m_mask = capacity - 1;
}

size_t NodeIdTable::hash(QStringView id) {
    return qHash(id, QHashSeed::globalSeed());
}

int NodeIdTable::firstOrAdd(qsizetype index, size_t hash) {
    const quint32 tag = tagOf(hash);
    const QString &id = m_nodes.at(index).id;
    for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        Slot &slot = m_slots[at];
        if (slot.index < 0) {
            slot = {tag, int(index)};
            return int(index);
        }
        if (slot.tag == tag && m_nodes.at(slot.index).id == id)
            return slot.index;
    }
}

int NodeIdTable::find(QStringView id, size_t hash) const {
    const quint32 tag = tagOf(hash);
    for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        const Slot &slot = m_slots[at];
        if (slot.index < 0)
            return -1;
        if (slot.tag == tag && QStringView(m_nodes.at(slot.index).id) == id)
            return slot.index;
    }
}

void NodeIdTable::fetchSlot(size_t hash) const {
    __builtin_prefetch(&m_slots[hash & m_mask]);
}

void NodeIdTable::fetchCandidate(size_t hash) const {
    const int index = m_slots[hash & m_mask].index;
    if (index >= 0)
        __builtin_prefetch(&m_nodes.at(index).id);
}

void NodeIdTable::fetchCandidateId(size_t hash) const {
    const int index = m_slots[hash & m_mask].index;
    if (index >= 0)
        __builtin_prefetch(m_nodes.at(index).id.constData());
}

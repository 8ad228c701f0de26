/*
 * Looks up nodes in a document's flat node list, works out which recordings its map still lacks,
 * and hashes the records field by field. Each hash takes a seed and passes its result on as the
 * next seed, so the document's hash folds in those of its recordings, note, nodes and state. The
 * hashes must agree with the records' defaulted equality: records that compare equal have to hash
 * alike.
 */
#include "model/Models.h"

#include <QSet>

std::optional<MapNode> MindMapDocument::rootNode() const {
    for (const MapNode &node : nodes) {
        if (!node.parentId)
            return node;
    }
    return std::nullopt;
}

QList<MapNode> MindMapDocument::children(const QString &parentId) const {
    QList<MapNode> result;
    for (const MapNode &node : nodes) {
        // An absent parent differs from an empty one, so a root is not returned even when parentId
        // is empty.
        if (node.parentId && *node.parentId == parentId)
            result.append(node);
    }
    return result;
}

QList<Recording> MindMapDocument::unbuiltRecordings() const {
    // Without any nodes everything is still to be built, whatever builtRecordingIds holds.
    if (nodes.isEmpty())
        return recordings;
    // With nodes but no list of built ids, only the last recording counts as unbuilt: of A, B and
    // C, just C. A list that is present but empty goes on below and yields all three.
    if (!builtRecordingIds) {
        if (recordings.isEmpty())
            return {};
        return {recordings.last()};
    }
    const QSet<QUuid> built(builtRecordingIds->cbegin(), builtRecordingIds->cend());
    QList<Recording> result;
    for (const Recording &recording : recordings) {
        if (!built.contains(recording.id))
            result.append(recording);
    }
    return result;
}

namespace {

template <typename T> size_t hashOptional(const std::optional<T> &value, size_t seed) {
    // Presence is mixed in first, so that an absent value and a present default, such as false,
    // hash from different seeds.
    seed = qHashMulti(seed, value.has_value());
    return value ? qHash(*value, seed) : seed;
}

size_t hashDate(const QDateTime &date, size_t seed) {
    // Equal instants hash alike whatever their time zone.
    return qHash(date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                 seed);
}

} // namespace

size_t qHash(const MapNode &node, size_t seed) {
    seed = qHash(node.id, seed);
    seed = hashOptional(node.parentId, seed);
    return qHash(node.label, seed);
}

size_t qHash(const NoteSection &section, size_t seed) {
    return qHashMulti(seed, section.heading, section.points);
}

size_t qHash(const StructuredNote &note, size_t seed) {
    return qHashMulti(seed, note.overview, note.sections, note.actionItems);
}

size_t qHash(const ProcessingState &state, size_t seed) {
    return qHashMulti(seed, int(state.kind()), state.message());
}

size_t qHash(const Recording &recording, size_t seed) {
    seed = qHash(recording.id, seed);
    seed = hashDate(recording.date, seed);
    // 0.0 and -0.0 compare equal, so they must hash alike.
    seed = qHash(recording.duration == 0 ? 0.0 : recording.duration, seed);
    seed = qHashMulti(seed, recording.audioFileName, recording.transcript);
    seed = hashOptional(recording.isText, seed);
    return hashOptional(recording.sourceName, seed);
}

size_t qHash(const MindMapDocument &document, size_t seed) {
    seed = qHashMulti(seed, document.id, document.title);
    seed = hashOptional(document.titleLocked, seed);
    // Spelled out because hashOptional would call qHash on the date itself, bypassing hashDate.
    seed = qHashMulti(seed, document.deletedAt.has_value());
    if (document.deletedAt)
        seed = hashDate(*document.deletedAt, seed);
    seed = hashOptional(document.masked, seed);
    seed = hashOptional(document.coverColor, seed);
    seed = hashOptional(document.coverColorModern, seed);
    seed = hashDate(document.createdAt, seed);
    seed = hashDate(document.updatedAt, seed);
    seed = qHashMulti(seed, document.recordings, document.note, document.nodes, document.state);
    seed = qHashMulti(seed, document.builtRecordingIds.has_value());
    if (document.builtRecordingIds)
        seed = qHash(*document.builtRecordingIds, seed);
    return seed;
}

/*
 * Makes recording targets, each with a fresh random id, and gives their ids out as upper-case text
 * without braces.
 */
#include "views/recording/RecordingTarget.h"

namespace {

QString idText(const QUuid &id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

RecordingTarget RecordingTarget::newRecording(std::optional<QUuid> mapId) {
    RecordingTarget target;
    target.id = QUuid::createUuid();
    target.mapId = mapId;
    return target;
}

// Goes through newRecording(), so the continuation has an id of its own; the session's id stays in
// resume.
RecordingTarget RecordingTarget::resuming(const RecordingSession &session) {
    RecordingTarget target = newRecording(session.mapId);
    target.resume = session;
    return target;
}

QString RecordingTarget::idText() const {
    // The leading :: is needed to reach the helper above, which the member of the same name hides.
    return ::idText(id);
}

QString RecordingTarget::mapIdText() const {
    return mapId ? ::idText(*mapId) : QString();
}

QString RecordingTarget::resumeIdText() const {
    return resume ? ::idText(resume->id) : QString();
}

// Has to cover only fields that operator== compares, so that equal targets hash alike.
size_t qHash(const RecordingTarget &target, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, target.id);
    seed = combine(seed, target.mapId.has_value());
    if (target.mapId)
        seed = combine(seed, *target.mapId);
    seed = combine(seed, target.resume.has_value());
    if (target.resume)
        seed = combine(seed, qHash(*target.resume));
    return seed;
}

#include "views/recording/RecordingTarget.h"

#include "model/DocumentCoding.h"

RecordingTarget RecordingTarget::newRecording(std::optional<QUuid> mapId) {
    RecordingTarget target;
    target.mapId = mapId;
    return target;
}

RecordingTarget RecordingTarget::resuming(const RecordingSession &session) {
    RecordingTarget target;
    target.mapId = session.mapId;
    target.resume = session;
    return target;
}

QString RecordingTarget::idText() const {
    return DocumentCoding::uuidText(id);
}

QString RecordingTarget::mapIdText() const {
    return mapId ? DocumentCoding::uuidText(*mapId) : QString();
}

#pragma once

#include "capture/RecordingSession.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// What the recording screen records into: a new document, one more
// recording of an existing document, or the continuation of a session the
// journal kept from an earlier run. A default-made target is a new
// recording into a new document.
struct RecordingTarget {
    Q_GADGET
    QML_VALUE_TYPE(recordingTarget)
    // The target's own id, as upper-case text.
    Q_PROPERTY(QString id READ idText)
    // The document to add to, as upper-case text; empty for a new document.
    Q_PROPERTY(QString mapId READ mapIdText)
    // Whether an unfinished session is continued.
    Q_PROPERTY(bool resumes READ resumes)

public:
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> mapId;
    std::optional<RecordingSession> resume;

    // A new recording, into the live document mapId or a new one.
    static RecordingTarget newRecording(std::optional<QUuid> mapId = std::nullopt);
    // The continuation of an unfinished session (into the document it names).
    static RecordingTarget resuming(const RecordingSession &session);

    QString idText() const;
    QString mapIdText() const;
    bool resumes() const { return resume.has_value(); }

    friend bool operator==(const RecordingTarget &, const RecordingTarget &) = default;
};

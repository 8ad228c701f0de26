#pragma once

#include "capture/RecordingSession.h"

#include <QMetaType>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// What a recording screen records into: a new document (no mapId), an
// addition to the document mapId, or the continuation of an unfinished
// session (resume). Every target made gets a fresh id, so two are never
// equal by accident.
class RecordingTarget {
    Q_GADGET
    QML_VALUE_TYPE(recordingTarget)
    Q_PROPERTY(QString id READ idText CONSTANT)
    // The document's id as upper-case text; empty for a new document.
    Q_PROPERTY(QString mapId READ mapIdText CONSTANT)
    // The unfinished session's id as upper-case text; empty for a new
    // recording.
    Q_PROPERTY(QString resumeId READ resumeIdText CONSTANT)
    // The target continues an unfinished session.
    Q_PROPERTY(bool resumes READ resumes CONSTANT)

public:
    RecordingTarget() = default;
    // A new recording, into the document mapId or a new document.
    static RecordingTarget newRecording(std::optional<QUuid> mapId = std::nullopt);
    // The continuation of an unfinished session, into its own document.
    static RecordingTarget resuming(const RecordingSession &session);

    QUuid id;
    std::optional<QUuid> mapId;
    std::optional<RecordingSession> resume;

    QString idText() const;
    QString mapIdText() const;
    QString resumeIdText() const;
    bool resumes() const { return resume.has_value(); }

    friend bool operator==(const RecordingTarget &, const RecordingTarget &) = default;
};

// Feeds id, then mapId and resume each as a presence flag followed by the
// value when present.
size_t qHash(const RecordingTarget &target, size_t seed = 0);

Q_DECLARE_METATYPE(RecordingTarget)

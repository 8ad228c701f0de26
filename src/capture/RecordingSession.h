#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A call-audio clip recorded during one microphone segment.
struct CallClip {
    QString part;  // bare name of the segment file it was recorded during
    QString file;  // bare name of the clip's own audio file
    double offset; // seconds from the segment's start to the clip's start

    // Offsets compare as numbers: a clip with a not-a-number offset equals
    // no clip, itself included.
    friend bool operator==(const CallClip &, const CallClip &) = default;
};

// One recording under way (or cut short), as its journal record keeps it.
struct RecordingSession {
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> mapId; // absent: the recording becomes a new document
    QDateTime startedAt = QDateTime::currentDateTimeUtc();
    QStringList segmentFiles; // bare names, in recording order
    std::optional<QList<CallClip>> callClips;
    // Older form of call audio: segment name -> the call file that starts
    // with it. Only read and written back, never created.
    std::optional<QMap<QString, QString>> callFiles;

    friend bool operator==(const RecordingSession &, const RecordingSession &) = default;
};

size_t qHash(const CallClip &clip, size_t seed = 0);
size_t qHash(const RecordingSession &session, size_t seed = 0);

// The journal record's JSON form: compact, absent optionals left out,
// "startedAt" as whole-second UTC date text. Reading is strict about "id",
// "startedAt" and "segmentFiles" and each clip's three keys; "mapId",
// "callClips" and "callFiles" may be missing or null; other keys are ignored.
namespace RecordingSessionCoding {

// Fails when a clip offset is not a finite number.
std::optional<QByteArray> encode(const RecordingSession &session);
std::optional<RecordingSession> decode(const QByteArray &json);

} // namespace RecordingSessionCoding

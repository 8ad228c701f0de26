/*
 * Converts a recording session to compact JSON and back, and hashes sessions and clips to match
 * their equality. Encoding and decoding are mirror images: an optional member that is absent is
 * left out of the object and comes back absent, while one that is present but empty keeps its
 * empty array or object. Decoding checks the members one after another and gives up at the first
 * bad one, so a caller gets a complete session or nothing.
 */
#include "capture/RecordingSession.h"

#include "model/CanonicalJson.h"
#include "model/DocumentCoding.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Takes in the same three fields that equality compares, so equal clips hash alike. A field added
// to CallClip belongs here too, or clips differing only in it will collide.
size_t qHash(const CallClip &clip, size_t seed) {
    return qHashMulti(seed, clip.part, clip.file, clip.offset);
}

// The has_value() flags go into the hash because an absent optional and a present, empty one are
// unequal sessions. Without them, a session with no clip list and one with an empty list would
// hash the same.
size_t qHash(const RecordingSession &s, size_t seed) {
    size_t h = qHashMulti(seed, s.id, s.mapId.has_value(), s.mapId.value_or(QUuid()), s.startedAt,
                          s.segmentFiles, s.callClips.has_value(), s.callFiles.has_value());
    if (s.callClips)
        h = qHashRange(s.callClips->cbegin(), s.callClips->cend(), h);
    if (s.callFiles) {
        // QMap iterates in key order, so equal maps feed the same sequence whatever order their
        // entries were inserted in.
        for (auto it = s.callFiles->cbegin(); it != s.callFiles->cend(); ++it)
            h = qHashMulti(h, it.key(), it.value());
    }
    return h;
}

namespace RecordingSessionCoding {

// The id, start time and segment list are written for each session, even when the list is empty,
// because decode() refuses a record that lacks one of them.
std::optional<QByteArray> encode(const RecordingSession &s) {
    QJsonArray segments;
    for (const QString &name : s.segmentFiles)
        segments.append(name);
    QJsonObject o{{QStringLiteral("id"), DocumentCoding::uuidText(s.id)},
                  {QStringLiteral("startedAt"), DocumentCoding::dateText(s.startedAt)},
                  {QStringLiteral("segmentFiles"), segments}};
    if (s.mapId)
        o.insert(QStringLiteral("mapId"), DocumentCoding::uuidText(*s.mapId));
    // Tests for presence, not for content: an empty clip list is written as [] and decode() turns
    // it back into a present, empty list.
    if (s.callClips) {
        QJsonArray clips;
        for (const CallClip &c : *s.callClips)
            clips.append(QJsonObject{{QStringLiteral("part"), c.part},
                                     {QStringLiteral("file"), c.file},
                                     {QStringLiteral("offset"), c.offset}});
        o.insert(QStringLiteral("callClips"), clips);
    }
    if (s.callFiles) {
        QJsonObject files;
        for (auto it = s.callFiles->cbegin(); it != s.callFiles->cend(); ++it)
            files.insert(it.key(), it.value());
        o.insert(QStringLiteral("callFiles"), files);
    }
    // The canonical writer refuses a number that is not finite.
    return CanonicalJson::write(o, CanonicalJson::Layout::Compact);
}

namespace {

// Missing and null both read as absent.
std::optional<QJsonValue> member(const QJsonObject &o, const char *key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v;
}

// Missing, null and wrongly typed values all give nothing, so a caller that must tell "absent"
// from "malformed" has to ask member() first.
std::optional<QString> stringMember(const QJsonObject &o, const char *key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

} // namespace

std::optional<RecordingSession> decode(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // The defaults give this a random id and the current time; both are replaced below before the
    // session can be returned.
    RecordingSession s;

    const auto idText = stringMember(o, "id");
    const auto id = idText ? DocumentCoding::parseUuid(*idText) : std::nullopt;
    if (!id)
        return std::nullopt;
    s.id = *id;

    // Looked up twice on purpose: "mapId": null leaves the map absent, but "mapId": 5 passes
    // member(), fails stringMember() and rejects the whole record.
    if (const auto v = member(o, "mapId")) {
        const auto text = stringMember(o, "mapId");
        const auto mapId = text ? DocumentCoding::parseUuid(*text) : std::nullopt;
        if (!mapId)
            return std::nullopt;
        s.mapId = *mapId;
    }

    const auto dateText = stringMember(o, "startedAt");
    const auto date = dateText ? DocumentCoding::parseDate(*dateText) : std::nullopt;
    if (!date)
        return std::nullopt;
    s.startedAt = *date;

    const auto segments = member(o, "segmentFiles");
    if (!segments || !segments->isArray())
        return std::nullopt;
    for (const QJsonValue &v : segments->toArray()) {
        if (!v.isString())
            return std::nullopt;
        s.segmentFiles.append(v.toString());
    }

    if (const auto clips = member(o, "callClips")) {
        if (!clips->isArray())
            return std::nullopt;
        // Made before the loop, so that an empty array still yields a present list.
        s.callClips.emplace();
        for (const QJsonValue &v : clips->toArray()) {
            if (!v.isObject())
                return std::nullopt;
            const QJsonObject c = v.toObject();
            const QJsonValue part = c.value(QLatin1String("part"));
            const QJsonValue file = c.value(QLatin1String("file"));
            const QJsonValue offset = c.value(QLatin1String("offset"));
            // isDouble() holds for each JSON number, so an offset written as 3 is accepted and
            // read as 3.0.
            if (!part.isString() || !file.isString() || !offset.isDouble())
                return std::nullopt;
            s.callClips->append({part.toString(), file.toString(), offset.toDouble()});
        }
    }

    if (const auto files = member(o, "callFiles")) {
        if (!files->isObject())
            return std::nullopt;
        s.callFiles.emplace();
        const QJsonObject f = files->toObject();
        for (auto it = f.constBegin(); it != f.constEnd(); ++it) {
            // Null gets no leniency inside the map: {"a": null} fails the record, though a null
            // "callFiles" itself counts as absent.
            if (!it->isString())
                return std::nullopt;
            s.callFiles->insert(it.key(), it->toString());
        }
    }
    return s;
}

} // namespace RecordingSessionCoding

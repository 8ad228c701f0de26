#pragma once

#include "model/CanonicalJson.h"
#include "model/Models.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The JSON form of the document records: the format of the document files,
// and, compact, the text quoted in prompts and hashed by sync.
//
// Reading is strict: every member that is not optional must be present and
// well formed; an optional member may be missing or null; unknown members
// are ignored. There are no fallbacks to initial values.
namespace DocumentCoding {

using CanonicalJson::Layout;

// Fails when a duration is not a finite number.
std::optional<QByteArray> encode(const MindMapDocument &document, Layout layout);
std::optional<QByteArray> encode(const StructuredNote &note, Layout layout);
std::optional<QByteArray> encode(const QList<MapNode> &nodes, Layout layout);

// On failure returns nothing and, when error is given, says why.
std::optional<MindMapDocument> decodeDocument(const QByteArray &json, QString *error = nullptr);
// The same, from the object Qt's parser made of a text.
std::optional<MindMapDocument> decodeDocument(const QJsonObject &object, QString *error = nullptr);

// The members of a note ("overview", "sections", "actionItems") and a node
// list held by a larger object, read by the same strict rules.
std::optional<StructuredNote> decodeNote(const QJsonObject &object, QString *error = nullptr);
std::optional<QList<MapNode>> decodeNodes(const QJsonObject &object, const QString &key,
                                          QString *error = nullptr);

// Value forms shared with other records of the application (the recording
// journal, the sync state).
QString uuidText(const QUuid &id);
QString dateText(const QDateTime &date);
std::optional<QUuid> parseUuid(const QString &text);
std::optional<QDateTime> parseDate(const QString &text);

// Building blocks for the objects, for users that nest them elsewhere.
std::optional<QJsonObject> toJson(const MindMapDocument &document);
QJsonObject toJson(const StructuredNote &note);
QJsonObject toJson(const MapNode &node);
QJsonObject toJson(const ProcessingState &state);

} // namespace DocumentCoding

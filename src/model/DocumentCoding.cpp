/*
 * Converts document records to JSON and back. Writing builds Qt JSON objects from the records and
 * hands them to CanonicalJson::write for the bytes. Reading is a set of templates that run on Qt's
 * objects and on FlatJson's alike: small converters check one value each and throw DecodeFailure
 * at the first thing wrong, and the readers above them put the records together. The public decode
 * functions catch that exception and turn it into an empty result, so it does not reach callers.
 * What one side writes the other must accept, so a change to a member's name or form belongs in
 * both halves.
 */
#include "model/DocumentCoding.h"

#include "model/FlatJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <vector>

namespace DocumentCoding {

// Upper case is the written form, while parseUuid takes either case, so an id read in lower case
// is written back in upper case.
QString uuidText(const QUuid &id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString dateText(const QDateTime &date) {
    // Whole seconds only: the fraction is dropped, not rounded.
    const QDateTime utc = date.toUTC();
    // The Z is added as plain text and converts nothing, so the time must already be UTC:
    // 12:00:00.900 at +02:00 gives 10:00:00Z.
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

namespace {

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

// Accepts just the bare form of 36 characters, hexadecimal digits in groups of 8-4-4-4-12. The
// shape is checked here because QUuid::fromString also takes braces, and answers bad text with a
// null id instead of an error.
std::optional<QUuid> parseUuid(const QString &text) {
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
        } else if (!isHexDigit(c)) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

namespace {

// ASCII digits alone: QChar::isDigit would also accept those of other scripts, for which
// subtracting '0' in digits gives no digit value.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the digits of text[from, from + count) as a number, or -1.
int digits(const QString &text, int from, int count) {
    // A text that ends too early counts as malformed, which lets callers ask for positions they
    // have not checked against the length.
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (!isDigit(text.at(i)))
            return -1;
        // Digits are the only characters taken, so a value is never negative and -1 is free to
        // mean failure; "07" gives 7.
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return value;
}

} // namespace

// Reads fixed positions first, then moves pos over the variable rest. For
// 2024-03-05T10:20:30.5+02:00, pos goes from 19 past the fraction to 21 and past the offset to 27,
// the whole length; the result is 08:20:30.500 UTC on that day. The date and time always come back
// in UTC, whatever offset the text had.
std::optional<QDateTime> parseDate(const QString &text) {
    // yyyy-MM-ddTHH:mm:ss, an optional fraction, then Z or ±hh:mm.
    if (text.size() < 20 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        text.at(10) != QLatin1Char('T') || text.at(13) != QLatin1Char(':') ||
        text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2),
              second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    int pos = 19;
    int msec = 0;
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        const int start = ++pos;
        while (pos < text.size() && isDigit(text.at(pos)))
            ++pos;
        // A point needs at least one digit after it.
        if (pos == start)
            return std::nullopt;
        // Milliseconds are the finest unit kept: ".5" is padded to 500, and ".1239" is cut to 123,
        // not rounded.
        const QString fraction = text.mid(start, 3).leftJustified(3, QLatin1Char('0'));
        msec = fraction.toInt();
    }
    int offsetSeconds = 0;
    if (pos < text.size() && text.at(pos) == QLatin1Char('Z')) {
        ++pos;
    } else if (pos < text.size() &&
               (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        const int sign = text.at(pos) == QLatin1Char('+') ? 1 : -1;
        const int oh = digits(text, pos + 1, 2), om = digits(text, pos + 4, 2);
        // The length test stands before text.at(pos + 3) so that a short text is refused before
        // that position is read.
        if (oh < 0 || om < 0 || text.size() <= pos + 3 || text.at(pos + 3) != QLatin1Char(':') ||
            oh > 23 || om > 59)
            return std::nullopt;
        // The offset is local time minus UTC, in seconds: -03:30 gives -(10800 + 1800) = -12600.
        offsetSeconds = sign * (oh * 3600 + om * 60);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone makes the whole text invalid.
    if (pos != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // The digits have been read but not checked for range: month 13, 30 February, hour 24 or
    // second 60 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
}

// ---- writing --------------------------------------------------------------

namespace {

std::optional<QJsonObject> recordingJson(const Recording &r) {
    // Checked before the object is built, since toJson for a document also hands its objects to
    // callers that may not go through CanonicalJson::write, which makes its own check.
    if (!std::isfinite(r.duration))
        return std::nullopt;
    QJsonObject o{{QStringLiteral("id"), uuidText(r.id)},
                  {QStringLiteral("date"), dateText(r.date)},
                  {QStringLiteral("duration"), r.duration},
                  {QStringLiteral("audioFileName"), r.audioFileName},
                  {QStringLiteral("transcript"), r.transcript.toString()}};
    // An optional without a value leaves its member out instead of writing null, and the reader
    // turns the absence back into no value. An explicit false is written, so the two stay apart.
    if (r.isText)
        o.insert(QStringLiteral("isText"), *r.isText);
    if (r.sourceName)
        o.insert(QStringLiteral("sourceName"), *r.sourceName);
    return o;
}

QJsonArray toJsonArray(const QList<MapNode> &nodes) {
    QJsonArray a;
    for (const MapNode &node : nodes)
        a.append(toJson(node));
    return a;
}

} // namespace

QJsonObject toJson(const MapNode &node) {
    QJsonObject o{{QStringLiteral("id"), node.id}, {QStringLiteral("label"), node.label}};
    // A node without a parent has no parentId member at all; a parent id that is set but empty is
    // still written.
    if (node.parentId)
        o.insert(QStringLiteral("parentId"), *node.parentId);
    return o;
}

// All three members are written even when empty, because readNote requires each of them.
QJsonObject toJson(const StructuredNote &note) {
    QJsonArray sections;
    for (const NoteSection &s : note.sections)
        sections.append(
            QJsonObject{{QStringLiteral("heading"), s.heading},
                        {QStringLiteral("points"), QJsonArray::fromStringList(s.points)}});
    return {{QStringLiteral("overview"), note.overview},
            {QStringLiteral("sections"), sections},
            {QStringLiteral("actionItems"), QJsonArray::fromStringList(note.actionItems)}};
}

// A state is an object with one member, named after the case, whose value is an object holding the
// case's data. A failure with the message "x" becomes {"failed":{"_0":"x"}}; the other cases hold
// an empty object. readState takes the same names and shape.
QJsonObject toJson(const ProcessingState &state) {
    switch (state.kind()) {
    case ProcessingState::Case::Idle:
        return {{QStringLiteral("idle"), QJsonObject()}};
    case ProcessingState::Case::Transcribing:
        return {{QStringLiteral("transcribing"), QJsonObject()}};
    case ProcessingState::Case::Summarizing:
        return {{QStringLiteral("summarizing"), QJsonObject()}};
    case ProcessingState::Case::Failed:
        return {{QStringLiteral("failed"), QJsonObject{{QStringLiteral("_0"), state.message()}}}};
    }
    return {};
}

std::optional<QJsonObject> toJson(const MindMapDocument &d) {
    QJsonArray recordings;
    for (const Recording &r : d.recordings) {
        const auto o = recordingJson(r);
        // One recording that cannot be written fails the whole document, so no document goes out
        // with a recording left out.
        if (!o)
            return std::nullopt;
        recordings.append(*o);
    }
    QJsonObject o{{QStringLiteral("id"), uuidText(d.id)},
                  {QStringLiteral("title"), d.title},
                  {QStringLiteral("createdAt"), dateText(d.createdAt)},
                  {QStringLiteral("updatedAt"), dateText(d.updatedAt)},
                  {QStringLiteral("recordings"), recordings},
                  {QStringLiteral("note"), toJson(d.note)},
                  {QStringLiteral("nodes"), toJsonArray(d.nodes)},
                  {QStringLiteral("state"), toJson(d.state)}};
    if (d.titleLocked)
        o.insert(QStringLiteral("titleLocked"), *d.titleLocked);
    if (d.deletedAt)
        o.insert(QStringLiteral("deletedAt"), dateText(*d.deletedAt));
    if (d.masked)
        o.insert(QStringLiteral("masked"), *d.masked);
    if (d.coverColor)
        o.insert(QStringLiteral("coverColor"), *d.coverColor);
    if (d.coverColorModern)
        o.insert(QStringLiteral("coverColorModern"), *d.coverColorModern);
    // A list that is set but empty is written as [], which reads back as an empty list and not as
    // no list.
    if (d.builtRecordingIds) {
        QJsonArray ids;
        for (const QUuid &id : *d.builtRecordingIds)
            ids.append(uuidText(id));
        o.insert(QStringLiteral("builtRecordingIds"), ids);
    }
    return o;
}

// Can fail at either step: in toJson, for a duration that is not finite, or in the writer.
std::optional<QByteArray> encode(const MindMapDocument &document, Layout layout) {
    const auto o = toJson(document);
    if (!o)
        return std::nullopt;
    return CanonicalJson::write(*o, layout);
}

std::optional<QByteArray> encode(const StructuredNote &note, Layout layout) {
    return CanonicalJson::write(toJson(note), layout);
}

// The result is a bare array, with no object around it.
std::optional<QByteArray> encode(const QList<MapNode> &nodes, Layout layout) {
    return CanonicalJson::write(toJsonArray(nodes), layout);
}

// ---- reading --------------------------------------------------------------

namespace {

// Thrown inside the reader only; decodeDocument turns it into a failure.
struct DecodeFailure {
    // Becomes the caller's error text, except when the flat reader failed, whose description is
    // dropped.
    QString description;
};

// Never returning is what lets the converters below use a value straight after their check, with
// no branch for the failed case.
[[noreturn]] void failWith(const QString &description) {
    throw DecodeFailure{description};
}

[[noreturn]] void mismatch(const QString &key, const char *expected) {
    failWith(QStringLiteral("Expected %1 for key \"%2\".").arg(QLatin1String(expected), key));
}

// The member named key, read alike from Qt's objects and from flat ones.
std::optional<QJsonValue> member(const QJsonObject &o, const QString &key) {
    const auto it = o.constFind(key);
    if (it == o.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<FlatJson::Value> member(const FlatJson::Object &o, const QString &key) {
    return o.member(key);
}

// The return type follows the object: a QJsonValue from Qt's, a FlatJson::Value from a flat one.
// Missing and null both fail, each with its own message.
template <typename Object> auto required(const Object &o, const QString &key) {
    const auto value = member(o, key);
    if (!value)
        failWith(QStringLiteral("No value associated with key \"%1\".").arg(key));
    if (value->isNull())
        failWith(QStringLiteral("Expected a value for key \"%1\" but found null.").arg(key));
    return *value;
}

// An optional member: missing or null gives nothing.
template <typename Object> auto optionalMember(const Object &o, const QString &key) {
    auto value = member(o, key);
    // Only null is treated as missing. A value of the wrong type is passed on, and the converter
    // that receives it fails, so a damaged optional member is reported and not ignored.
    if (value && value->isNull())
        value.reset();
    return value;
}

// The type is tested first because Qt's toString gives an empty string for a value of another
// type, which would hide the mismatch. The converters below test first for the same reason.
template <typename Value> QString asString(const Value &v, const QString &key) {
    if (!v.isString())
        mismatch(key, "a string");
    return v.toString();
}

// Serves Qt's values; for a flat value overload resolution prefers the plain function below, since
// a non-template wins over an equally good template.
template <typename Value> CompactText asCompactText(const Value &v, const QString &key) {
    return asString(v, key);
}

// A long transcript read as it stands in the file: made a QString first, it
// was copied twice over (to UTF-16, then back to UTF-8 for compressing),
// which took most of the time a big library's documents took to read.
CompactText asCompactText(const FlatJson::Value &v, const QString &key) {
    // When there is no plain ASCII form to take, the text goes through a QString as in the
    // template above. Both ways give equal CompactTexts.
    if (const auto ascii = v.plainAscii())
        return CompactText::fromAscii(*ascii);
    return asString(v, key);
}

template <typename Value> bool asBool(const Value &v, const QString &key) {
    if (!v.isBool())
        mismatch(key, "a Boolean");
    return v.toBool();
}

template <typename Value> auto asObject(const Value &v, const QString &key) {
    if (!v.isObject())
        mismatch(key, "an object");
    return v.toObject();
}

template <typename Value> auto asArray(const Value &v, const QString &key) {
    if (!v.isArray())
        mismatch(key, "an array");
    return v.toArray();
}

template <typename Value> double asDouble(const Value &v, const QString &key) {
    if (!v.isDouble())
        mismatch(key, "a number");
    return v.toDouble();
}

template <typename Value> qint64 asInteger(const Value &v, const QString &key) {
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    if (!v.isDouble())
        mismatch(key, "an integer");
    const qint64 value = v.toInteger(sentinel);
    // toInteger gives the sentinel back for a number with no exact qint64 form. 1.5 does so, and
    // its double differs from the sentinel's, so it is refused; a genuine smallest qint64 has the
    // same double and is accepted.
    if (value == sentinel && v.toDouble() != double(sentinel))
        mismatch(key, "an integer");
    return value;
}

// A value that is not a string fails in asString with the key in the message; a string of the
// wrong shape fails here with a message that names no key.
template <typename Value> QUuid asUuid(const Value &v, const QString &key) {
    const auto id = parseUuid(asString(v, key));
    if (!id)
        failWith(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return *id;
}

template <typename Value> QDateTime asDate(const Value &v, const QString &key) {
    const auto date = parseDate(asString(v, key));
    if (!date)
        failWith(QStringLiteral("Expected date string to be ISO8601-formatted."));
    return *date;
}

template <typename Value> QStringList asStringList(const Value &v, const QString &key) {
    QStringList result;
    // Elements have no key of their own, so errors name the list's. A null element fails as any
    // other non-string does.
    for (const auto &e : asArray(v, key))
        result.append(asString(e, key));
    return result;
}

// Three outcomes stay distinct: true, false, and no value for a member that is missing or null.
template <typename Object> std::optional<bool> optionalBool(const Object &o, const QString &key) {
    if (const auto v = optionalMember(o, key))
        return asBool(*v, key);
    return std::nullopt;
}

template <typename Object>
std::optional<qint64> optionalInteger(const Object &o, const QString &key) {
    if (const auto v = optionalMember(o, key))
        return asInteger(*v, key);
    return std::nullopt;
}
// Members are read in a fixed order and the first failure ends the reading, so a recording with
// several faults reports just the first in this order.
template <typename Object> Recording readRecording(const Object &o) {
    Recording r;
    r.id = asUuid(required(o, QStringLiteral("id")), QStringLiteral("id"));
    r.date = asDate(required(o, QStringLiteral("date")), QStringLiteral("date"));
    r.duration = asDouble(required(o, QStringLiteral("duration")), QStringLiteral("duration"));
    r.audioFileName =
        asString(required(o, QStringLiteral("audioFileName")), QStringLiteral("audioFileName"));
    r.transcript =
        asCompactText(required(o, QStringLiteral("transcript")), QStringLiteral("transcript"));
    r.isText = optionalBool(o, QStringLiteral("isText"));
    if (const auto source = optionalMember(o, QStringLiteral("sourceName")))
        r.sourceName = asString(*source, QStringLiteral("sourceName"));
    return r;
}

template <typename Object> StructuredNote readNote(const Object &o) {
    StructuredNote note;
    note.overview = asString(required(o, QStringLiteral("overview")), QStringLiteral("overview"));
    for (const auto &v :
         asArray(required(o, QStringLiteral("sections")), QStringLiteral("sections"))) {
        const auto s = asObject(v, QStringLiteral("sections"));
        note.sections.append(
            {asString(required(s, QStringLiteral("heading")), QStringLiteral("heading")),
             asStringList(required(s, QStringLiteral("points")), QStringLiteral("points"))});
    }
    note.actionItems =
        asStringList(required(o, QStringLiteral("actionItems")), QStringLiteral("actionItems"));
    return note;
}

// Checks the form of a node, not the tree: a parentId naming no node in the list, or a repeated
// id, is accepted.
template <typename Object> MapNode readNode(const Object &o) {
    MapNode node;
    node.id = asString(required(o, QStringLiteral("id")), QStringLiteral("id"));
    if (const auto parent = optionalMember(o, QStringLiteral("parentId")))
        node.parentId = asString(*parent, QStringLiteral("parentId"));
    node.label = asString(required(o, QStringLiteral("label")), QStringLiteral("label"));
    return node;
}

// Each parent id held as the same string as its parent's id, rather than a
// copy: nearly every node has one, and a library holds hundreds of thousands
// of nodes.
void shareParentIds(QList<MapNode> &nodes) {
    // Found through the ids in order: hashing them cost more than this
    // saves.
    std::vector<const QString *> ids;
    // Holds pointers into the list, which stay good only while it neither grows nor detaches. The
    // loop below changes parent ids alone, so the ids keep their sorted order while they are
    // searched.
    ids.reserve(nodes.size());
    for (const MapNode &node : std::as_const(nodes))
        ids.push_back(&node.id);
    // Compares the texts; sorting the bare pointers would order them by address.
    const auto byText = [](const QString *a, const QString *b) { return *a < *b; };
    std::sort(ids.begin(), ids.end(), byText);
    for (MapNode &node : nodes) {
        if (!node.parentId)
            continue;
        const auto found = std::lower_bound(ids.begin(), ids.end(), &*node.parentId, byText);
        // lower_bound gives the first id not less than the parent's, which need not be equal: with
        // ids "a" and "c", the parent "b" lands on "c" and is left alone. When equal, the
        // assignment makes both strings share one buffer, as QString is implicitly shared, and the
        // text does not change.
        if (found != ids.end() && **found == *node.parentId)
            node.parentId = **found;
    }
}

// Exactly one of the four names must be present. An empty object counts 0 and one with both idle
// and failed counts 2, and both are refused; members with other names are not counted. The order
// of names must match the case numbers in the switch.
template <typename Object> ProcessingState readState(const Object &o) {
    static const QString names[] = {QStringLiteral("idle"), QStringLiteral("transcribing"),
                                    QStringLiteral("summarizing"), QStringLiteral("failed")};
    int found = -1;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (member(o, names[i])) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        failWith(QStringLiteral("Invalid number of keys found, expected one."));
    // Presence was counted without looking at the value, so a null or a string under the name is
    // refused here, even for the cases that use nothing from the payload.
    const auto payload = asObject(*member(o, names[found]), names[found]);
    switch (found) {
    case 0:
        return ProcessingState::idle();
    case 1:
        return ProcessingState::transcribing();
    case 2:
        return ProcessingState::summarizing();
    default:
        return ProcessingState::failed(
            asString(required(payload, QStringLiteral("_0")), QStringLiteral("_0")));
    }
}

// Gives a complete document or throws; the partly filled one is discarded with the exception.
template <typename Object> MindMapDocument readDocument(const Object &o) {
    MindMapDocument d;
    d.id = asUuid(required(o, QStringLiteral("id")), QStringLiteral("id"));
    d.title = asString(required(o, QStringLiteral("title")), QStringLiteral("title"));
    d.titleLocked = optionalBool(o, QStringLiteral("titleLocked"));
    if (const auto v = optionalMember(o, QStringLiteral("deletedAt")))
        d.deletedAt = asDate(*v, QStringLiteral("deletedAt"));
    d.masked = optionalBool(o, QStringLiteral("masked"));
    d.coverColor = optionalInteger(o, QStringLiteral("coverColor"));
    d.coverColorModern = optionalInteger(o, QStringLiteral("coverColorModern"));
    d.createdAt = asDate(required(o, QStringLiteral("createdAt")), QStringLiteral("createdAt"));
    d.updatedAt = asDate(required(o, QStringLiteral("updatedAt")), QStringLiteral("updatedAt"));
    // The recordings are appended, so the list must start empty whatever a newly made document
    // holds.
    d.recordings.clear();
    for (const auto &v :
         asArray(required(o, QStringLiteral("recordings")), QStringLiteral("recordings")))
        d.recordings.append(readRecording(asObject(v, QStringLiteral("recordings"))));
    d.note = readNote(asObject(required(o, QStringLiteral("note")), QStringLiteral("note")));
    // Held exactly as long as the map: a library holds thousands of them.
    const auto nodes = asArray(required(o, QStringLiteral("nodes")), QStringLiteral("nodes"));
    d.nodes.reserve(nodes.size());
    for (const auto &v : nodes)
        d.nodes.append(readNode(asObject(v, QStringLiteral("nodes"))));
    // Runs once all nodes are in: a parent may stand after its child in the list, and appending
    // more could move the ids that it points to.
    shareParentIds(d.nodes);
    d.state = readState(asObject(required(o, QStringLiteral("state")), QStringLiteral("state")));
    if (const auto v = optionalMember(o, QStringLiteral("builtRecordingIds"))) {
        QList<QUuid> ids;
        for (const auto &e : asArray(*v, QStringLiteral("builtRecordingIds")))
            ids.append(asUuid(e, QStringLiteral("builtRecordingIds")));
        d.builtRecordingIds = ids;
    }
    return d;
}

} // namespace

std::optional<MindMapDocument> decodeDocument(const QByteArray &json, QString *error) {
    // Nearly every file is read without Qt's parser; a text the flat reader
    // leaves, or a document it finds wrong, is read again by Qt's, whose
    // result and message are the ones given.
    if (const auto flat = FlatJson::parseObject(json)) {
        try {
            // The document is built before the return leaves this block, so flat need only live
            // that long. A DecodeFailure here leaves error untouched, and control falls through to
            // Qt's parser.
            return readDocument(flat->root());
        } catch (const DecodeFailure &) {
        }
    }
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("The data couldn't be read because it isn't in the correct "
                                    "format (%1 at offset %2).")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return std::nullopt;
    }
    // Well-formed JSON may still have an array at the top, which Qt's parser accepts and this
    // format does not.
    if (!parsed.isObject()) {
        if (error)
            *error = QStringLiteral("Expected to decode a document object.");
        return std::nullopt;
    }
    return decodeDocument(parsed.object(), error);
}

// error is written only on failure; after a success it still holds whatever the caller had in it.
std::optional<MindMapDocument> decodeDocument(const QJsonObject &object, QString *error) {
    try {
        return readDocument(object);
    } catch (const DecodeFailure &failure) {
        if (error)
            *error = failure.description;
        return std::nullopt;
    }
}

std::optional<StructuredNote> decodeNote(const QJsonObject &object, QString *error) {
    try {
        return readNote(object);
    } catch (const DecodeFailure &failure) {
        if (error)
            *error = failure.description;
        return std::nullopt;
    }
}

// The list is all or nothing: a missing key, a null or one malformed node gives no list, while an
// empty array gives an empty one. Parent ids are not shared here as they are in readDocument,
// which affects memory but not the values.
std::optional<QList<MapNode>> decodeNodes(const QJsonObject &object, const QString &key,
                                          QString *error) {
    try {
        QList<MapNode> nodes;
        for (const QJsonValue &v : asArray(required(object, key), key))
            nodes.append(readNode(asObject(v, key)));
        return nodes;
    } catch (const DecodeFailure &failure) {
        if (error)
            *error = failure.description;
        return std::nullopt;
    }
}

} // namespace DocumentCoding

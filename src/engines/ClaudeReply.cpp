/*
 * Turns one HTTP reply into a note, an error or a wish to ask again, without sending anything. The
 * checks run from the outside in: JSON, status, stop reason, text blocks, then the note and map
 * inside that text. Failures of the outer layers are final at once, whereas an unreadable or empty
 * map gets a second chance on the first attempt. The order matters, since each step relies on what
 * the one before has established.
 */
#include "engines/ClaudeClient.h"
#include "model/DocumentCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace ClaudeClient {

namespace {

struct Payload {
    QString title;
    StructuredNote note;
    QList<MapNode> nodes;
};

// Title, note and nodes must all decode or the whole payload is dropped, so no half-read note gets
// further. The title is checked here because the note and node decoders do not hand it back.
std::optional<Payload> decodePayload(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return std::nullopt;
    const QJsonObject o = parsed.object();
    const QJsonValue title = o.value(QStringLiteral("title"));
    if (!title.isString())
        return std::nullopt;
    auto note = DocumentCoding::decodeNote(o);
    auto nodes = DocumentCoding::decodeNodes(o, QStringLiteral("nodes"));
    if (!note || !nodes)
        return std::nullopt;
    return Payload{title.toString(), *note, *nodes};
}

// The first 300 bytes as UTF-8; a sequence cut at the end, like any other
// invalid one, becomes U+FFFD.
QString bodyStart(const QByteArray &body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body.left(300));
    return text;
}

QString stringMember(const QJsonObject &o, const char *key, const QString &otherwise) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : otherwise;
}

} // namespace

ReplyReading readReply(const HttpResponse &response, int attempt) {
    // A reply without a status counts as 0, which is not 200 and so ends as an http error.
    const int status = response.statusCode.value_or(0);
    const auto unreadable = [&] { return ClaudeError::http(status, bodyStart(response.body)); };

    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(response.body, &parseError);
    // This comes before the status check, so a 502 with an HTML page is reported as 502 with the
    // start of that page.
    if (parseError.error != QJsonParseError::NoError)
        return unreadable();
    if (status != 200) {
        const QJsonValue message = parsed.object()
                                       .value(QStringLiteral("error"))
                                       .toObject()
                                       .value(QStringLiteral("message"));
        if (parsed.isObject() && message.isString())
            return ClaudeError::http(status, message.toString());
        return unreadable();
    }
    if (!parsed.isObject())
        return unreadable();
    const QJsonObject body = parsed.object();

    // Checked before the content: a cut-off reply may hold half a JSON text, which would otherwise
    // look unreadable and be asked for again.
    const QJsonValue stopReason = body.value(QStringLiteral("stop_reason"));
    if (stopReason == QJsonValue(QStringLiteral("refusal")))
        return ClaudeError::refused();
    if (stopReason == QJsonValue(QStringLiteral("max_tokens")))
        return ClaudeError::truncated();

    QString text;
    const QJsonValue content = body.value(QStringLiteral("content"));
    // One block that is not an object discards the text of all blocks; the empty text then fails
    // to decode like any unreadable map.
    bool allObjects = content.isArray();
    for (const QJsonValue &block : content.toArray())
        allObjects = allObjects && block.isObject();
    if (allObjects) {
        for (const QJsonValue &block : content.toArray()) {
            const QJsonObject o = block.toObject();
            if (o.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("text")) &&
                o.value(QStringLiteral("text")).isString())
                text += o.value(QStringLiteral("text")).toString();
        }
    }

    const auto payload = decodePayload(text.toUtf8());
    if (!payload) {
        if (attempt >= 2)
            return ClaudeError::badResponse(QStringLiteral("could not read the mind map"));
        return AskAgain{};
    }
    // Normalizing comes before counting because it can add a root. An empty list becomes one node
    // carrying the title, so at least two nodes are needed to show that the reply held any.
    QList<MapNode> nodes = normalizeNodes(payload->nodes, payload->title);
    bool hasPoint = false;
    for (const NoteSection &section : payload->note.sections)
        hasPoint = hasPoint || !section.points.isEmpty();
    if (hasPoint && nodes.size() >= 2)
        return GeneratedNote{payload->title, payload->note, nodes};
    if (attempt >= 2)
        return ClaudeError::badResponse(
            stringMember(body, "model", QStringLiteral("unknown model")) +
            QStringLiteral(" returned an empty mind map twice (stop reason: ") +
            stringMember(body, "stop_reason", QStringLiteral("none")) +
            QStringLiteral("). Retry, or switch to the on-device writer in Settings."));
    return AskAgain{};
}

} // namespace ClaudeClient

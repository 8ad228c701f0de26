#pragma once

#include "ClaudeError.h"
#include "GeneratedNote.h"
#include "HttpMessage.h"
#include "Models.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <variant>

// The note writer that has Claude write a document's note and mind map
// through the Messages API. It holds no state: the endpoint and the response
// schema are made once and kept.
namespace ClaudeClient {

// The secret-store account of the API key.
inline constexpr const char *apiKeyAccount = "anthropic-api-key";

// https://<the build's API host>/v1/messages
const QUrl &endpoint();
// The JSON schema the reply must follow.
const QJsonObject &responseSchema();
// The fixed instructions sent as "system".
const QString &systemText();

// The user message: the existing map, earlier recordings, the new recording
// and what to do with them.
QString buildPrompt(const MindMapDocument &document);
// The body object of a request carrying this prompt.
QJsonObject requestBody(const QString &prompt);
// The POST to `url` with the key in "x-api-key" and the body in compact form.
HttpRequest makeRequest(const QUrl &url, const QString &apiKey, const QJsonObject &body);

// Makes any node list into one tree with unique ids (see the .cpp).
QList<MapNode> normalizeNodes(const QList<MapNode> &nodes, const QString &title);

// A reply whose map is unreadable or empty on the first attempt asks for the
// same request once more.
struct AskAgain {};
using ReplyReading = std::variant<GeneratedNote, ClaudeError, AskAgain>;
// Reads one reply without sending anything; `attempt` is 1 or 2.
ReplyReading readReply(const HttpResponse &response, int attempt);

} // namespace ClaudeClient

#pragma once

#include "engines/ClaudeError.h"
#include "engines/GeneratedNote.h"
#include "model/Models.h"
#include "platform/async/CancelToken.h"
#include "platform/http/HttpMessage.h"

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class HttpsClient;

// The note writer that has Claude write a document's note and mind map
// through the Messages API. It holds no state: the endpoint and the response
// schema are made once and kept.
namespace ClaudeClient {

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

// How requests reach the service. The defaults are the build's endpoint,
// the shared HTTPS client (system CAs) and real waits between tries.
struct Connection {
    Connection();
    QUrl url;
    HttpsClient *client;
    // Waits between tries; throws the cancellation when token is cancelled.
    std::function<QCoro::Task<>(std::chrono::milliseconds, CancelToken)> wait;
    // Replaces the request's 600 s time-out (tests only need it short).
    std::optional<std::chrono::milliseconds> timeout;
};

// Sends with up to two retries, after 2 s and 4 s, of transport failures
// (not of a cancellation) and of HTTP 429 and 5xx; returns the last reply
// whatever its status.
QCoro::Task<HttpResponse> sendWithRetry(HttpRequest request, CancelToken token,
                                        Connection connection = {});

// Reads a reply; asks once more with the same request when the first reply
// holds no usable map. Throws ClaudeError, or what the sending threw.
QCoro::Task<GeneratedNote> parseReply(HttpResponse response, HttpRequest request, int attempt,
                                      CancelToken token, Connection connection = {});

// Writes the note and map of a document with the API key saved in the
// keyring. Throws ClaudeError, or passes on the sending's Failure (a
// transport failure, the cancellation) unchanged.
QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token,
                                        Connection connection = {});
// The same with the key given; no key (or an empty one) fails with
// missingKey before anything is sent.
QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, std::optional<QString> apiKey,
                                        CancelToken token, Connection connection = {});

} // namespace ClaudeClient

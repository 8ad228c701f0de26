/*
 * Carries one note request from key to finished note. The key is looked up and checked, the
 * request is built and sent with retries, and readReply judges the answer, which may cause one
 * more round with the same request. Nothing is kept between calls: the token and connection are
 * passed down through each step, so a cancellation or a replaced client or wait reaches all of
 * them.
 */
#include "engines/ClaudeClient.h"

#include "engines/Keychain.h"
#include "platform/async/Async.h"
#include "platform/http/HttpsClient.h"

namespace ClaudeClient {

using namespace std::chrono_literals;

Connection::Connection()
    : url(endpoint()), client(&HttpsClient::shared()),
      wait([](std::chrono::milliseconds duration, CancelToken token) {
          return Async::sleep(duration, std::move(token));
      }) {}

QCoro::Task<HttpResponse> sendWithRetry(HttpRequest request, CancelToken token,
                                        Connection connection) {
    int retries = 0;
    std::chrono::milliseconds wait = 2s;
    for (;;) {
        try {
            HttpResponse response = co_await connection.client->send(request, token);
            const bool transient =
                response.statusCode && (*response.statusCode == 429 || *response.statusCode >= 500);
            // With 503 each time, the sends come at the start, after 2 s and after a further 4 s;
            // the third reply is returned as it is, for readReply to turn into an error.
            if (!transient || retries >= 2)
                co_return response;
        } catch (const Failure &error) {
            // Only a transport failure of a load we did not stop is worth
            // another try; a time-out is one, our own cancellation is not.
            if (error.domain() != Failure::NetworkDomain || token.isCancelled() || retries >= 2)
                throw;
        }
        // The wait stands outside the try: co_await is not allowed in a handler, and a
        // cancellation thrown here must leave the loop rather than be caught as a failed send.
        co_await connection.wait(wait, token);
        ++retries;
        wait *= 2;
    }
}

QCoro::Task<GeneratedNote> parseReply(HttpResponse response, HttpRequest request, int attempt,
                                      CancelToken token, Connection connection) {
    for (;;) {
        ReplyReading reading = readReply(response, attempt);
        if (auto *note = std::get_if<GeneratedNote>(&reading))
            co_return std::move(*note);
        if (auto *error = std::get_if<ClaudeError>(&reading))
            throw *error;
        response = co_await sendWithRetry(request, token, connection);
        // From the second attempt on readReply no longer answers AskAgain, which is what ends this
        // loop. Each round has its own retries, so a note can take up to six sends.
        attempt = 2;
    }
}

namespace {

// A key with line breaks or other control characters would split the
// request's header lines.
bool isUsableKey(const QString &key) {
    if (key.isEmpty())
        return false;
    // The key is refused, not trimmed: one pasted with a line feed at its end counts as missing.
    for (QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace

QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, std::optional<QString> apiKey,
                                        CancelToken token, Connection connection) {
    if (!apiKey || !isUsableKey(*apiKey))
        throw ClaudeError::missingKey();
    HttpRequest request = makeRequest(connection.url, *apiKey, requestBody(buildPrompt(document)));
    if (connection.timeout)
        request.timeout = *connection.timeout;
    // The request is passed as a copy because parseReply may have to send it again.
    HttpResponse response = co_await sendWithRetry(request, token, connection);
    co_return co_await parseReply(std::move(response), std::move(request), 1, std::move(token),
                                  std::move(connection));
}

QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token,
                                        Connection connection) {
    auto reading = Keychain::readLater(QString::fromLatin1(Keychain::claudeAccount), token);
    std::optional<QString> key = co_await std::move(reading);
    co_return co_await generateNote(std::move(document), std::move(key), std::move(token),
                                    std::move(connection));
}

} // namespace ClaudeClient

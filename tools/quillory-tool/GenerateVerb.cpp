#include "EngineArguments.h"
#include "Verb.h"
#include "engines/ClaudeClient.h"
#include "engines/OnDeviceModelClient.h"
#include "platform/async/RunToEnd.h"

#ifdef QUILLORY_TEST_SEAMS
#include "platform/http/HttpsClient.h"

#include <QSslCertificate>
#endif

namespace {

#ifdef QUILLORY_TEST_SEAMS
// Test builds only: "--endpoint URL --ca FILE" ahead of the other words send
// the Claude request to a test server, trusted through its own authority by
// the shared client. Takes them out of args; false (with the reason on err)
// when they are malformed.
bool takeTestServer(QStringList &args, ClaudeClient::Connection &connection, QTextStream &err) {
    while (args.size() >= 2 &&
           (args[0] == QLatin1String("--endpoint") || args[0] == QLatin1String("--ca"))) {
        if (args[0] == QLatin1String("--endpoint")) {
            connection.url = QUrl(args[1]);
        } else {
            const QList<QSslCertificate> authorities = QSslCertificate::fromPath(args[1]);
            if (authorities.isEmpty()) {
                err << "no certificate in " << args[1] << Qt::endl;
                return false;
            }
            HttpsClient::sharedAlsoTrusts(authorities);
        }
        args.remove(0, 2);
    }
    return true;
}
#endif

} // namespace

Verb generateVerb() {
    return {
        "generate",
        "generate --engine apple|claude DOC.json  write the note and map of a document\n"
        "                                         (the Claude key comes from the keyring)",
        [](const QStringList &words, QTextStream &out, QTextStream &err) {
            QStringList args = words;
            ClaudeClient::Connection connection;
#ifdef QUILLORY_TEST_SEAMS
            if (!takeTestServer(args, connection, err))
                return 2;
#endif
            const auto parsed = engineArguments(args, "generate", err);
            if (!parsed)
                return 2;
            try {
                const GeneratedNote note = Async::runToEnd(
                    parsed->engine == AIEngine::claude
                        ? ClaudeClient::generateNote(parsed->document, CancelToken(), connection)
                        : OnDeviceModelClient::generateNote(parsed->document, CancelToken()));
                out << QString::fromUtf8(generatedNoteJson(note));
                return 0;
            } catch (const Failure &failure) {
                err << failure.description() << Qt::endl;
                return 1;
            }
        }};
}

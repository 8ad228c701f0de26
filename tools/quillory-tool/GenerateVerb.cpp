#include "EngineArguments.h"
#include "Verb.h"
#include "engines/ClaudeClient.h"
#include "engines/OnDeviceModelClient.h"
#include "platform/async/RunToEnd.h"

Verb generateVerb() {
    return {"generate",
            "generate --engine apple|claude DOC.json  write the note and map of a document\n"
            "                                         (the Claude key comes from the keyring)",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const auto parsed = engineArguments(args, "generate", err);
                if (!parsed)
                    return 2;
                try {
                    const GeneratedNote note = Async::runToEnd(
                        parsed->engine == AIEngine::claude
                            ? ClaudeClient::generateNote(parsed->document, CancelToken())
                            : OnDeviceModelClient::generateNote(parsed->document, CancelToken()));
                    out << QString::fromUtf8(generatedNoteJson(note));
                    return 0;
                } catch (const Failure &failure) {
                    err << failure.description() << Qt::endl;
                    return 1;
                }
            }};
}

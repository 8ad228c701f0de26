#include "ClaudeClient.h"
#include "EngineArguments.h"
#include "Verb.h"

Verb promptVerb() {
    return {"prompt", "prompt --engine claude DOC.json    print the prompt made for a document",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const auto document = documentArgument(args, "prompt", err);
                if (!document)
                    return 2;
                out << ClaudeClient::buildPrompt(*document) << Qt::endl;
                return 0;
            }};
}

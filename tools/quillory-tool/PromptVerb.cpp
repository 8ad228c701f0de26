/*
 * Prints the prompt that the chosen engine's client builds from a document file, and goes no
 * further than building it. One call parses both the engine and the document, and any failure
 * there exits with 2.
 */
#include "EngineArguments.h"
#include "Verb.h"
#include "engines/ClaudeClient.h"
#include "engines/OnDeviceModelClient.h"

Verb promptVerb() {
    return {"prompt",
            "prompt --engine apple|claude DOC.json    print the prompt made for a document",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const auto parsed = engineArguments(args, "prompt", err);
                if (!parsed)
                    return 2;
                out << (parsed->engine == AIEngine::claude
                            ? ClaudeClient::buildPrompt(parsed->document)
                            : OnDeviceModelClient::buildPrompt(parsed->document))
                    << Qt::endl;
                return 0;
            }};
}

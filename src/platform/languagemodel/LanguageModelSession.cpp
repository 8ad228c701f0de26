#include "platform/languagemodel/LanguageModelSession.h"

#include "platform/async/Async.h"

LanguageModelSession::LanguageModelSession(std::shared_ptr<const LanguageModel> model,
                                           QString instructions)
    : m_model(std::move(model)), m_instructions(std::move(instructions)) {}

QCoro::Task<QJsonObject> LanguageModelSession::respond(QString prompt, GenerationSchema schema,
                                                       bool includeSchemaInPrompt,
                                                       GenerationOptions options,
                                                       CancelToken token) {
    // The embedded writer is deterministic: sampling options change nothing.
    Q_UNUSED(options);
    // A plain function, so the capturing lambda is no temporary of a
    // co_await statement (see Async.h).
    return Async::run(std::move(token), [model = m_model, instructions = m_instructions,
                                         prompt = std::move(prompt), schema = std::move(schema),
                                         includeSchemaInPrompt] {
        return model->generate(instructions, prompt, schema, includeSchemaInPrompt);
    });
}

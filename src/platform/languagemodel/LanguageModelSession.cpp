#include "LanguageModelSession.h"

#include "Async.h"

LanguageModelSession::LanguageModelSession(std::shared_ptr<const LanguageModel> model,
                                           QString instructions)
    : m_model(std::move(model)), m_instructions(std::move(instructions)) {}

QCoro::Task<QJsonObject> LanguageModelSession::respond(QString prompt, GenerationSchema schema,
                                                       bool includeSchemaInPrompt,
                                                       GenerationOptions options,
                                                       CancelToken token) {
    // The embedded writer is deterministic: sampling options change nothing.
    Q_UNUSED(options);
    // Not a coroutine itself: GCC 12 destroys a coroutine's temporaries twice
    // when an exception passes through it, and the model's errors do.
    return Async::run(std::move(token), [model = m_model, instructions = m_instructions,
                                         prompt = std::move(prompt), schema = std::move(schema),
                                         includeSchemaInPrompt] {
        return model->generate(instructions, prompt, schema, includeSchemaInPrompt);
    });
}

#pragma once

#include "platform/async/CancelToken.h"
#include "platform/languagemodel/LanguageModel.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <memory>
#include <optional>

// Options of one request; all unset means the model's defaults.
struct GenerationOptions {
    std::optional<double> temperature;
    std::optional<int> maximumResponseTokens;
};

// A conversation with a model under fixed instructions. The model's work runs
// on a worker thread; the awaiting coroutine resumes on the main thread.
class LanguageModelSession {
public:
    LanguageModelSession(std::shared_ptr<const LanguageModel> model, QString instructions);

    // Generates a record of schema for prompt. Throws GenerationError, or the
    // cancellation when token is cancelled while waiting.
    QCoro::Task<QJsonObject> respond(QString prompt, GenerationSchema schema,
                                     bool includeSchemaInPrompt, GenerationOptions options,
                                     CancelToken token);

private:
    std::shared_ptr<const LanguageModel> m_model;
    QString m_instructions;
};

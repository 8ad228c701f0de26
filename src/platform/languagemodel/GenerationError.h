#pragma once

#include "platform/async/Failure.h"

// A failure of the language model while generating a response.
class GenerationError : public Failure {
public:
    static constexpr QLatin1String Domain{"GenerationError"};
    enum class Kind {
        exceededContextWindowSize, // the prompt and response do not fit the model's window
        unsupportedSchema,         // the requested record type cannot be generated
    };

    explicit GenerationError(Kind kind);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

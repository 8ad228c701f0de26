/*
 * Builds each generation failure from its kind alone, which supplies both the numeric code and the
 * message.
 */
#include "platform/languagemodel/GenerationError.h"

namespace {

QString describe(GenerationError::Kind kind) {
    switch (kind) {
    case GenerationError::Kind::exceededContextWindowSize:
        return QStringLiteral("The prompt is longer than the model's context window.");
    case GenerationError::Kind::unsupportedSchema:
        return QStringLiteral("The model cannot generate this type.");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

} // namespace

GenerationError::GenerationError(Kind kind)
    : Failure(QString(Domain), int(kind), describe(kind)), m_kind(kind) {}

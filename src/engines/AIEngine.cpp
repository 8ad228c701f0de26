/*
 * Ties each engine to its stored text, spelled only in rawValue; parsing and hashing go through it
 * and so follow a change there.
 */
#include "engines/AIEngine.h"

#include "model/AppSettings.h"

#include <QHash>

QString rawValue(AIEngine engine) {
    switch (engine) {
    case AIEngine::apple:
        return QStringLiteral("apple");
    case AIEngine::claude:
        return QStringLiteral("claude");
    }
    Q_UNREACHABLE();
}

std::optional<AIEngine> aiEngineFromRawValue(const QString &raw) {
    // An engine missing from allAIEngines would never be recognised here, even with a text in
    // rawValue.
    for (const AIEngine engine : allAIEngines())
        if (raw == rawValue(engine))
            return engine;
    return std::nullopt;
}

QList<AIEngine> allAIEngines() {
    return {AIEngine::apple, AIEngine::claude};
}

size_t qHash(AIEngine engine, size_t seed) noexcept {
    return qHash(rawValue(engine), seed);
}

bool usesClaude() {
    return aiEngineFromRawValue(AppSettings::shared().aiEngine()) == AIEngine::claude;
}

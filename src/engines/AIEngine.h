#pragma once

#include <QList>
#include <QString>

#include <optional>

// The two note writers the user can choose between. The choice is stored as
// the raw value under the user default "aiEngine".
enum class AIEngine { apple, claude };

QString rawValue(AIEngine engine);
// A case only for exactly "apple" or "claude" (case-sensitive, untrimmed).
std::optional<AIEngine> aiEngineFromRawValue(const QString &raw);
// In declaration order: apple, then claude.
QList<AIEngine> allAIEngines();
// The hash of the raw value, so a case hashes like its text.
size_t qHash(AIEngine engine, size_t seed = 0) noexcept;

// Whether the next note is written by Claude: reads "aiEngine" at each call,
// so a change applies to the next note-writing step. Absent or any text but
// exactly "claude" means the on-device writer.
bool usesClaude();

#pragma once

#include <QString>

#include <optional>

// Names of languages for people, from ICU, in the user's own locale.
namespace LanguageNames {

// The BCP-47 identifier of the user's locale ("en-US"); the C/POSIX locale,
// whose conventions are those of US English, counts as "en-US".
QString systemLocaleIdentifier();

// The display name of a BCP-47 identifier in the user's locale ("English
// (United States)"), or nothing when ICU knows no name for its language.
std::optional<QString> displayName(const QString &identifier);

} // namespace LanguageNames

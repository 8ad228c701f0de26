#pragma once

#include <QString>

#include <optional>

// The user's secrets in the Secret Service (the desktop keyring), one item
// per account under the service "local.veltrane.quillory". The value is kept
// nowhere else: never in the user defaults, documents, logs or error texts.
// Calls are synchronous and keep no state.
namespace Keychain {

// The account of the Claude API key.
inline constexpr char claudeAccount[] = "anthropic-api-key";

// The stored text, or none: no item, an item with empty data, or no
// keyring answering all read as none.
std::optional<QString> read(const QString &account);

// Stores value for account, replacing any stored value in one step (a failed
// write leaves the old one); an empty value removes the item. Returns false
// when the keyring refused or is missing, with a text for the user in
// failure (it never holds the value).
bool save(const QString &account, const QString &value, QString *failure = nullptr);

// Whether an item for the Claude key exists, whatever its data.
bool hasClaudeKey();

} // namespace Keychain

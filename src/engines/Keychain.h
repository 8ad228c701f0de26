#pragma once

#include "platform/async/CancelToken.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The user's secrets in the Secret Service (the desktop keyring), one item
// per account under the service "local.veltrane.quillory". The value is kept
// nowhere else: never in the user defaults, documents, logs or error texts.
// The plain calls are synchronous and keep no state; a window awaits the
// "Later" forms, which wait on the keyring's own worker (a keyring prompt
// may stay open for minutes) and resume on the main thread.
namespace Keychain {

// The account of the Claude API key.
inline constexpr char claudeAccount[] = "anthropic-api-key";

// What keyring managers show for the item of account: the app and what the
// item holds. Items are found by their attributes, never by this label, so
// items saved under an older label are still read and replaced.
QString itemLabel(const QString &account);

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

// What a save did: whether it was done, else a text for the user.
struct SaveOutcome {
    bool ok = false;
    QString failure;
};

QCoro::Task<std::optional<QString>> readLater(QString account, CancelToken token = {});
QCoro::Task<SaveOutcome> saveLater(QString account, QString value, CancelToken token = {});
QCoro::Task<bool> hasClaudeKeyLater(CancelToken token = {});

} // namespace Keychain

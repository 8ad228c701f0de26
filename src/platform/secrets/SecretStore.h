#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Generic items in the desktop keyring (the Secret Service), matched by the
// attributes "service" and "account" alone. Calls are synchronous and keep no
// state; the secret itself never appears in an error text.
namespace SecretStore {

// The stored bytes, or none: no item, or no keyring answering.
std::optional<QByteArray> read(const QString &service, const QString &account);

// Stores secret under service and account, replacing an existing item in one
// step, so a failed write leaves the old one. label names the item in keyring
// managers. On failure, returns false with the keyring's reason (possibly
// empty) in why.
bool store(const QString &service, const QString &account, const QString &label,
           const QByteArray &secret, QString *why);

// Removes the item; a missing item is no error. On failure, returns false with
// the keyring's reason in why.
bool remove(const QString &service, const QString &account, QString *why);

// Whether an item exists for service and account, whatever its data.
bool contains(const QString &service, const QString &account);

} // namespace SecretStore

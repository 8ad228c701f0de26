#pragma once

#include "platform/async/CancelToken.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Generic items in the desktop keyring (the Secret Service), matched by the
// attributes "service" and "account" alone. The plain calls are synchronous
// and keep no state, for programs without a window; the secret itself never
// appears in an error text.
//
// A call can wait for as long as a keyring prompt stays open (an unlock
// dialog), so a window uses the awaitable forms below: they run the same
// calls on a worker thread of the keyring's own, one at a time in the order
// asked (a read after a save sees the saved item), and resume the caller on
// the main thread. Cancelling the token stops the wait, not the call.
namespace SecretStore {

// The outcome of a write: whether it was done, else the keyring's reason.
struct Outcome {
    bool ok = false;
    QString why;
};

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

QCoro::Task<std::optional<QByteArray>> readLater(QString service, QString account,
                                                 CancelToken token = {});
QCoro::Task<Outcome> storeLater(QString service, QString account, QString label, QByteArray secret,
                                CancelToken token = {});
QCoro::Task<Outcome> removeLater(QString service, QString account, CancelToken token = {});
QCoro::Task<bool> containsLater(QString service, QString account, CancelToken token = {});

} // namespace SecretStore

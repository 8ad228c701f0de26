/*
 * Stores the app's text secrets as keyring items and reads them back, in a blocking and an
 * awaitable form. Both forms share the same helpers: keyText decodes what was read, failureText
 * words a failure, and itemLabel names an item being written. An empty value takes the removal
 * path in either form.
 */
#include "engines/Keychain.h"

#include "platform/secrets/SecretStore.h"

#include <QByteArray>

namespace {

const QString service = QStringLiteral("local.veltrane.quillory");

QString failureText(const QString &why, bool removing) {
    const QString what = removing ? QStringLiteral("The key could not be removed from the keyring.")
                                  : QStringLiteral("The key could not be saved in the keyring.");
    return why.isEmpty() ? what : what + QLatin1Char(' ') + why;
}

// Takes the bytes by value and writes zeros over them once the text is made, so that the secret
// stays only in the returned string.
std::optional<QString> keyText(std::optional<QByteArray> bytes) {
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    bytes->fill('\0');
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

namespace Keychain {

QString itemLabel(const QString &account) {
    if (account == QLatin1String(claudeAccount))
        return QStringLiteral("Quillory Claude API key");
    return QStringLiteral("Quillory key \u201C%1\u201D").arg(account);
}

std::optional<QString> read(const QString &account) {
    return keyText(SecretStore::read(service, account));
}

bool save(const QString &account, const QString &value, QString *failure) {
    QString why;
    bool ok;
    if (value.isEmpty()) {
        ok = SecretStore::remove(service, account, &why);
    } else {
        // The bytes are needed until store returns, so they are overwritten only after it.
        QByteArray secret = value.toUtf8();
        ok = SecretStore::store(service, account, itemLabel(account), secret, &why);
        secret.fill('\0');
    }
    if (!ok && failure)
        *failure = failureText(why, value.isEmpty());
    return ok;
}

bool hasClaudeKey() {
    return SecretStore::contains(service, QString::fromLatin1(claudeAccount));
}

// The parameters are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<std::optional<QString>> readLater(QString account, CancelToken token) {
    auto reading = SecretStore::readLater(service, std::move(account), std::move(token));
    std::optional<QByteArray> bytes = co_await std::move(reading);
    co_return keyText(std::move(bytes));
}

QCoro::Task<SaveOutcome> saveLater(QString account, QString value, CancelToken token) {
    // Settled up front because the wording of a failure still needs it after the co_await.
    const bool removing = value.isEmpty();
    SecretStore::Outcome done;
    if (removing) {
        auto removal = SecretStore::removeLater(service, std::move(account), std::move(token));
        done = co_await std::move(removal);
    } else {
        QByteArray secret = value.toUtf8();
        // Made before the call because account is moved into its arguments, and their order of
        // evaluation isn't fixed.
        const QString label = itemLabel(account);
        auto storing = SecretStore::storeLater(service, std::move(account), label,
                                               std::move(secret), std::move(token));
        done = co_await std::move(storing);
    }
    SaveOutcome outcome;
    outcome.ok = done.ok;
    if (!done.ok)
        outcome.failure = failureText(done.why, removing);
    co_return outcome;
}

QCoro::Task<bool> hasClaudeKeyLater(CancelToken token) {
    auto asking =
        SecretStore::containsLater(service, QString::fromLatin1(claudeAccount), std::move(token));
    co_return co_await std::move(asking);
}

} // namespace Keychain

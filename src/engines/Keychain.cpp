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

} // namespace

namespace Keychain {

std::optional<QString> read(const QString &account) {
    std::optional<QByteArray> bytes = SecretStore::read(service, account);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    bytes->fill('\0');
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool save(const QString &account, const QString &value, QString *failure) {
    QString why;
    bool ok;
    if (value.isEmpty()) {
        ok = SecretStore::remove(service, account, &why);
    } else {
        QByteArray secret = value.toUtf8();
        // The service doubles as the item's label in keyring managers.
        ok = SecretStore::store(service, account, service, secret, &why);
        secret.fill('\0');
    }
    if (!ok && failure)
        *failure = failureText(why, value.isEmpty());
    return ok;
}

bool hasClaudeKey() {
    return SecretStore::contains(service, QString::fromLatin1(claudeAccount));
}

} // namespace Keychain

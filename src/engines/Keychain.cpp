#include "Keychain.h"

#include <QByteArray>

// libsecret's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <libsecret/secret.h>

namespace {

constexpr char service[] = "local.veltrane.quillory";

// Items are matched by service and account alone, whatever schema name an
// item was stored under.
const SecretSchema *schema() {
    static const SecretSchema s = {"local.veltrane.quillory.Password",
                                   SECRET_SCHEMA_DONT_MATCH_NAME,
                                   {
                                       {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                   },
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// The keyring's own reason, unless it somehow repeats the secret.
QString reason(GError *error, const QByteArray &secret) {
    if (!error)
        return QString();
    const QByteArray message(error->message ? error->message : "");
    g_error_free(error);
    if (!secret.isEmpty() && message.contains(secret))
        return QString();
    return QString::fromUtf8(message);
}

QString failureText(const QString &why, bool removing) {
    const QString what = removing ? QStringLiteral("The key could not be removed from the keyring.")
                                  : QStringLiteral("The key could not be saved in the keyring.");
    return why.isEmpty() ? what : what + QLatin1Char(' ') + why;
}

} // namespace

namespace Keychain {

std::optional<QString> read(const QString &account) {
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    SecretValue *value = secret_password_lookup_binary_sync(
        schema(), nullptr, &error, "service", service, "account", accountUtf8.constData(), nullptr);
    if (error)
        g_error_free(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    QString text = QString::fromUtf8(bytes, qsizetype(length));
    secret_value_unref(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool save(const QString &account, const QString &value, QString *failure) {
    const QByteArray accountUtf8 = account.toUtf8();
    QByteArray secret = value.toUtf8();
    GError *error = nullptr;
    bool ok;
    if (secret.isEmpty()) {
        secret_password_clear_sync(schema(), nullptr, &error, "service", service, "account",
                                   accountUtf8.constData(), nullptr);
        // A missing item is no error; only a keyring that did not answer is.
        ok = error == nullptr;
    } else {
        // Storing under the same attributes replaces the item in one step.
        SecretValue *data = secret_value_new(secret.constData(), secret.size(), "text/plain");
        ok = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, service, data,
                                               nullptr, &error, "service", service, "account",
                                               accountUtf8.constData(), nullptr);
        secret_value_unref(data);
    }
    const QString why = reason(error, secret);
    secret.fill('\0');
    if (!ok && failure)
        *failure = failureText(why, value.isEmpty());
    return ok;
}

bool hasClaudeKey() {
    GError *error = nullptr;
    GList *items =
        secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, &error, "service",
                                    service, "account", claudeAccount, nullptr);
    if (error)
        g_error_free(error);
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

} // namespace Keychain

#include "platform/secrets/SecretStore.h"

#include "platform/async/Async.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// libsecret's headers use "signals" as a name, which Qt defines as a macro.
#undef signals
#include <libsecret/secret.h>

namespace {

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

// One worker for all keyring calls, so they keep the order they were asked
// in; it lives as long as the process, so a call still waiting on a prompt at
// quit ends with it.
QThreadPool &keyringThread() {
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

template <typename F> auto onKeyringThread(CancelToken token, F job) {
    return Async::future(QtConcurrent::run(&keyringThread(), std::move(job)), std::move(token));
}

} // namespace

namespace SecretStore {

std::optional<QByteArray> read(const QString &service, const QString &account) {
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    SecretValue *value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service",
                                                            serviceUtf8.constData(), "account",
                                                            accountUtf8.constData(), nullptr);
    if (error)
        g_error_free(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    QByteArray data(bytes, qsizetype(length));
    secret_value_unref(value);
    return data;
}

bool store(const QString &service, const QString &account, const QString &label,
           const QByteArray &secret, QString *why) {
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    const QByteArray labelUtf8 = label.toUtf8();
    GError *error = nullptr;
    // Storing under the same attributes replaces the item in one step.
    SecretValue *data = secret_value_new(secret.constData(), secret.size(), "text/plain");
    const bool ok = secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, labelUtf8.constData(), data, nullptr, &error,
        "service", serviceUtf8.constData(), "account", accountUtf8.constData(), nullptr);
    secret_value_unref(data);
    const QString text = reason(error, secret);
    if (!ok && why)
        *why = text;
    return ok;
}

bool remove(const QString &service, const QString &account, QString *why) {
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", serviceUtf8.constData(),
                               "account", accountUtf8.constData(), nullptr);
    // A missing item is no error; only a keyring that did not answer is.
    const bool ok = error == nullptr;
    const QString text = reason(error, QByteArray());
    if (!ok && why)
        *why = text;
    return ok;
}

bool contains(const QString &service, const QString &account) {
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    GList *items = secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, &error,
                                               "service", serviceUtf8.constData(), "account",
                                               accountUtf8.constData(), nullptr);
    if (error)
        g_error_free(error);
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

QCoro::Task<std::optional<QByteArray>> readLater(QString service, QString account,
                                                 CancelToken token) {
    auto call =
        onKeyringThread(std::move(token), [service, account] { return read(service, account); });
    co_return co_await std::move(call);
}

QCoro::Task<Outcome> storeLater(QString service, QString account, QString label, QByteArray secret,
                                CancelToken token) {
    auto call = onKeyringThread(std::move(token), [service, account, label, secret]() mutable {
        Outcome outcome;
        outcome.ok = store(service, account, label, secret, &outcome.why);
        secret.fill('\0');
        return outcome;
    });
    co_return co_await std::move(call);
}

QCoro::Task<Outcome> removeLater(QString service, QString account, CancelToken token) {
    auto call = onKeyringThread(std::move(token), [service, account] {
        Outcome outcome;
        outcome.ok = remove(service, account, &outcome.why);
        return outcome;
    });
    co_return co_await std::move(call);
}

QCoro::Task<bool> containsLater(QString service, QString account, CancelToken token) {
    auto call = onKeyringThread(std::move(token),
                                [service, account] { return contains(service, account); });
    co_return co_await std::move(call);
}

} // namespace SecretStore

/*
 * Reads, writes, removes and looks up keyring items through libsecret's blocking calls. Each plain
 * function first makes sure the library is open, passes the two attributes as UTF-8, and releases
 * whatever libsecret returned before it leaves. The awaitable forms put those same functions on a
 * single worker thread and hand their result back through a future. Errors from writes pass
 * through reason(), which frees them and withholds a text that contains the secret; read() and
 * contains() drop the error and report nothing found.
 */
#include "platform/secrets/SecretStore.h"

#include "platform/async/Async.h"
#include "platform/secrets/Libsecret.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using Libsecret::api;

// Items are matched by service and account alone, whatever schema name an
// item was stored under.
const SecretSchema *schema() {
    // Static because libsecret gets a pointer to it on every call. The entry with the null name
    // ends the attribute list.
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
    // Takes ownership of error: the message is copied first, since freeing the error frees its
    // text too. The caller must not use error afterwards.
    if (!error)
        return QString();
    const QByteArray message(error->message ? error->message : "");
    api().g_error_free(error);
    // Every text contains the empty string, so without the isEmpty() test remove(), which passes
    // no secret, would lose all its reasons.
    if (!secret.isEmpty() && message.contains(secret))
        return QString();
    return QString::fromUtf8(message);
}

// One worker for all keyring calls, so they keep the order they were asked
// in; it lives as long as the process, so a call still waiting on a prompt at
// quit ends with it.
QThreadPool &keyringThread() {
    // Allocated and never deleted on purpose: the destructor of a QThreadPool waits for its
    // running jobs, so a plain static object could hold up the exit behind an open prompt. The
    // expiry of -1 keeps the one thread alive between calls.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Whether libsecret is open; when not, *why says why.
bool available(QString *why) {
    QString missing;
    if (Libsecret::load(&missing))
        return true;
    if (why)
        *why = missing;
    return false;
}

// The job must own all it uses, because it can still be running after a cancelled wait has let the
// caller go on. That is why the lambdas below capture their strings by value.
template <typename F> auto onKeyringThread(CancelToken token, F job) {
    return Async::future(QtConcurrent::run(&keyringThread(), std::move(job)), std::move(token));
}

} // namespace

namespace SecretStore {

std::optional<QByteArray> read(const QString &service, const QString &account) {
    if (!Libsecret::load())
        return std::nullopt;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    SecretValue *value = api().secret_password_lookup_binary_sync(
        schema(), nullptr, &error, "service", serviceUtf8.constData(), "account",
        accountUtf8.constData(), nullptr);
    // A failed lookup and a missing item both end as no value. An item whose data is empty still
    // gives a QByteArray, of length 0, so callers can tell it from none.
    if (error)
        api().g_error_free(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = api().secret_value_get(value, &length);
    // The bytes belong to value, so they are copied before it is released. The explicit length
    // keeps zero bytes inside the data.
    QByteArray data(bytes, qsizetype(length));
    api().secret_value_unref(value);
    return data;
}

bool store(const QString &service, const QString &account, const QString &label,
           const QByteArray &secret, QString *why) {
    if (!available(why))
        return false;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    const QByteArray labelUtf8 = label.toUtf8();
    GError *error = nullptr;
    // Storing under the same attributes replaces the item in one step.
    SecretValue *data = api().secret_value_new(secret.constData(), secret.size(), "text/plain");
    const bool ok = api().secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, labelUtf8.constData(), data, nullptr, &error,
        "service", serviceUtf8.constData(), "account", accountUtf8.constData(), nullptr);
    api().secret_value_unref(data);
    // Called on success too, because it is also what frees the error. why is written only on
    // failure, so on success it keeps what the caller had in it.
    const QString text = reason(error, secret);
    if (!ok && why)
        *why = text;
    return ok;
}

bool remove(const QString &service, const QString &account, QString *why) {
    if (!available(why))
        return false;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    // The call's own result is ignored, since it is false both for an error and for an item that
    // was not there; error alone separates the two.
    api().secret_password_clear_sync(schema(), nullptr, &error, "service", serviceUtf8.constData(),
                                     "account", accountUtf8.constData(), nullptr);
    // A missing item is no error; only a keyring that did not answer is.
    const bool ok = error == nullptr;
    const QString text = reason(error, QByteArray());
    if (!ok && why)
        *why = text;
    return ok;
}

bool contains(const QString &service, const QString &account) {
    if (!Libsecret::load())
        return false;
    const QByteArray serviceUtf8 = service.toUtf8();
    const QByteArray accountUtf8 = account.toUtf8();
    GError *error = nullptr;
    // Without flags the search neither unlocks items nor loads their secrets, and it stops at one
    // match, which is enough to answer the question.
    GList *items = api().secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, &error,
                                                     "service", serviceUtf8.constData(), "account",
                                                     accountUtf8.constData(), nullptr);
    if (error)
        api().g_error_free(error);
    const bool found = items != nullptr;
    // The list owns a reference to each item, so both are released here. A null list is an empty
    // GList, and freeing it does nothing.
    api().g_list_free_full(items, api().g_object_unref);
    return found;
}

QCoro::Task<std::optional<QByteArray>> readLater(QString service, QString account,
                                                 CancelToken token) {
    // A QCoro task starts running when it is called, so the job joins the queue at once, not when
    // the caller awaits it. This keeps the calls in the order they were made.
    auto call =
        onKeyringThread(std::move(token), [service, account] { return read(service, account); });
    co_return co_await std::move(call);
}

QCoro::Task<Outcome> storeLater(QString service, QString account, QString label, QByteArray secret,
                                CancelToken token) {
    // The result and its reason travel together in an Outcome made by the job. A pointer to a
    // caller's string would dangle if the caller stopped waiting and went away.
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

// As with contains(), false can also mean that the keyring could not be asked.
QCoro::Task<bool> containsLater(QString service, QString account, CancelToken token) {
    auto call = onKeyringThread(std::move(token),
                                [service, account] { return contains(service, account); });
    co_return co_await std::move(call);
}

} // namespace SecretStore

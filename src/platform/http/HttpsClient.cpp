/*
 * Sends one HTTPS request and gathers its answer in a coroutine, over a network manager and a TLS
 * configuration that are each made on first need and kept for later requests. send() refuses other
 * schemes, waits for tls(), starts the reply and hooks up handlers for redirects, progress, body
 * pieces and the deadline. Those handlers run while send() is suspended and leave their outcome in
 * shared flags. Once the reply has ended, send() picks from these flags the failure to throw, or
 * builds the response.
 */
#include "platform/http/HttpsClient.h"

#include "platform/async/Async.h"
#include "platform/async/Failure.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

namespace {

// With onlyThese set, the system's authorities are left out and alsoThese is ignored; with null,
// the system's list plus alsoThese is used.
QSslConfiguration verifyingConfiguration(const QList<QSslCertificate> *onlyThese,
                                         const QList<QSslCertificate> &alsoThese = {}) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (onlyThese)
        tls.setCaCertificates(*onlyThese);
    else
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + alsoThese);
    return tls;
}

#ifdef QUILLORY_TEST_SEAMS
QList<QSslCertificate> &sharedExtraAuthorities() {
    static QList<QSslCertificate> authorities;
    return authorities;
}
#endif

// An absent port counts as 443, so a host without a port and the same host with port 443 are one
// origin, while port 8443 is another.
bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(443) == b.port(443);
}

HttpHeaders headersOf(const QNetworkReply *reply) {
    HttpHeaders headers;
    for (const auto &pair : reply->rawHeaderPairs())
        headers.append({pair.first, pair.second});
    return headers;
}

} // namespace

HttpsClient::HttpsClient(TlsLoad loadTls) : m_loadTls(std::move(loadTls)) {}

HttpsClient::~HttpsClient() {
    // Empty when no request got as far as tls(), and then there is nothing to wait for.
    if (m_tls)
        m_tls->waitForFinished();
}

HttpsClient &HttpsClient::shared() {
    // Deleted by ~QCoreApplication through its post routines: as a static
    // it would go after the application, when the connection thread's
    // cached sockets can no longer reach the TLS backend and crash the exit.
    static HttpsClient *client = nullptr;
    if (!client) {
#ifdef QUILLORY_TEST_SEAMS
        client = new HttpsClient(
            [] { return verifyingConfiguration(nullptr, sharedExtraAuthorities()); });
#else
        client = new HttpsClient([] { return verifyingConfiguration(nullptr); });
#endif
        qAddPostRoutine([] {
            delete client;
            // Cleared so that the pointer never outlives the client it names.
            client = nullptr;
        });
    }
    return *client;
}

#ifdef QUILLORY_TEST_SEAMS
std::unique_ptr<HttpsClient> HttpsClient::trustingOnly(const QList<QSslCertificate> &authorities) {
    return std::unique_ptr<HttpsClient>(
        new HttpsClient([authorities] { return verifyingConfiguration(&authorities); }));
}

void HttpsClient::sharedAlsoTrusts(const QList<QSslCertificate> &authorities) {
    sharedExtraAuthorities() = authorities;
}
#endif

QNetworkAccessManager &HttpsClient::manager() {
    if (!m_manager) {
        // A network manager belongs to the thread that makes it, so the first call decides where
        // all replies live.
        m_manager = std::make_unique<QNetworkAccessManager>();
        // Redirects are decided per reply (below); never by a default policy.
        m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *m_manager;
}

QFuture<QSslConfiguration> HttpsClient::tls() {
    // The future is kept after it finishes: later requests share its result, and the authorities
    // are read once per client.
    if (!m_tls)
        m_tls = QtConcurrent::run(m_loadTls);
    return *m_tls;
}

// Both parameters are taken by value because the coroutine goes on using them after the caller's
// own objects may be gone.
QCoro::Task<HttpResponse> HttpsClient::send(HttpRequest request, CancelToken token) {
    token.throwIfCancelled();
    if (request.url.scheme() != QLatin1String("https"))
        throw Failure::network(QNetworkReply::ProtocolUnknownError,
                               QStringLiteral("Only secure (https) connections are allowed."));

    // Named first: a temporary inside the awaited expression is not safe
    // with this compiler's coroutines.
    QFuture<QSslConfiguration> loading = tls();
    const QSslConfiguration configuration = co_await loading;
    // The token may have been cancelled during the wait for TLS; checking again keeps the request
    // from being sent.
    token.throwIfCancelled();

    QNetworkRequest net(request.url);
    // setRawHeader replaces an earlier value, so of two entries with the same name the last one is
    // sent.
    for (const auto &[name, value] : request.headers)
        net.setRawHeader(name, value);
    net.setSslConfiguration(configuration);
    net.setTransferTimeout(int(request.timeout.count()));
    net.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);

    // The smart pointer releases the reply on every way out, including the throws below.
    std::unique_ptr<QNetworkReply, Async::LaterDeleter> reply(
        manager().sendCustomRequest(net, request.method, request.body));
    const QUrl origin = request.url;
    QNetworkReply *raw = reply.get();
    // Under this policy the reply waits at each redirect for redirectAllowed. Each target is
    // compared with the first URL, not the previous hop, so a chain cannot drift to another
    // origin.
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, origin](const QUrl &target) {
        if (sameOrigin(origin, target))
            emit raw->redirectAllowed();
        else
            raw->abort(); // the redirect response, with its status, is the answer
    });
    if (request.progress)
        QObject::connect(
            raw, &QNetworkReply::downloadProgress, raw,
            [progress = request.progress](qint64 received, qint64) { progress(received); });
    // The body is taken as it arrives, so a bound holds before the bytes
    // pile up and a sink gets them while the load goes on.
    auto taken = std::make_shared<qint64>(0);
    // 0 while the body is welcome, else the error code that send() throws after the load.
    auto stopped = std::make_shared<int>(0);
    auto collected = std::make_shared<QByteArray>();
    auto take = [raw, taken, stopped, collected, sink = request.bodySink,
                 limit = request.maxBodyBytes] {
        // Reads pieces of at most 1 MiB. Each is counted before it is passed on, so the piece that
        // crosses the bound reaches neither the sink nor the buffer: with a limit of 100, pieces
        // of 60 and 50 bytes keep the first and stop at 110.
        while (*stopped == 0 && raw->bytesAvailable() > 0) {
            const QByteArray piece = raw->read(1 << 20);
            if (piece.isEmpty())
                break;
            *taken += piece.size();
            if (limit > 0 && *taken > limit)
                *stopped = tooLargeError;
            else if (sink && !sink(piece))
                *stopped = sinkRefusedError;
            else if (!sink)
                collected->append(piece);
        }
        if (*stopped != 0 && raw->isRunning())
            raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
    auto overdue = std::make_shared<bool>(false);
    if (request.deadline.count() > 0) {
        const std::chrono::milliseconds longest{std::numeric_limits<int>::max()};
        // Having the reply as context drops the timer if the reply is destroyed first. The cap is
        // the largest int, about 24.8 days in milliseconds.
        QTimer::singleShot(std::min(request.deadline, longest), raw, [raw, overdue] {
            if (!raw->isRunning())
                return;
            *overdue = true;
            raw->abort();
        });
    }
    try {
        co_await Async::reply(raw, token);
    } catch (const Failure &) {
        // A failure caused by the deadline's own abort is swallowed here and replaced below; a
        // cancellation wins over the deadline.
        if (!*overdue || token.isCancelled())
            throw;
    }
    // Past the deadline the load ends as a time-out, whether or not the
    // answer's headers had come.
    if (*overdue && !token.isCancelled())
        throw Failure::network(QNetworkReply::TimeoutError,
                               QStringLiteral("The answer took longer than allowed."));
    // Drains what arrived after the last readyRead. The bound and the sink still apply, so the
    // flag is tested only after this.
    take();
    if (*stopped == tooLargeError)
        throw Failure::network(tooLargeError,
                               QStringLiteral("The answer was larger than allowed."));
    if (*stopped == sinkRefusedError)
        throw Failure::network(sinkRefusedError,
                               QStringLiteral("The answer could not be written."));

    HttpResponse response;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        response.statusCode = status.toInt();
    response.headers = headersOf(raw);
    // Stays empty when a sink took the pieces.
    response.body = std::move(*collected);
    co_return response;
}

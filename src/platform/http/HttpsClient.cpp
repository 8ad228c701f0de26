#include "platform/http/HttpsClient.h"

#include "platform/async/Async.h"
#include "platform/async/Failure.h"

#include <QCoro/QCoroFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QSslConfiguration verifyingConfiguration(const QList<QSslCertificate> *onlyThese) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (onlyThese)
        tls.setCaCertificates(*onlyThese);
    else
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates());
    return tls;
}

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

HttpsClient::HttpsClient(QFuture<QSslConfiguration> tls) : m_tls(std::move(tls)) {
    // Redirects are decided per reply (below); never by a default policy.
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpsClient::~HttpsClient() = default;

HttpsClient &HttpsClient::shared() {
    static HttpsClient client(QtConcurrent::run([] { return verifyingConfiguration(nullptr); }));
    return client;
}

#ifdef QUILLORY_TEST_SEAMS
std::unique_ptr<HttpsClient> HttpsClient::trustingOnly(const QList<QSslCertificate> &authorities) {
    return std::unique_ptr<HttpsClient>(
        new HttpsClient(QtFuture::makeReadyFuture(verifyingConfiguration(&authorities))));
}
#endif

QCoro::Task<HttpResponse> HttpsClient::send(HttpRequest request, CancelToken token) {
    token.throwIfCancelled();
    if (request.url.scheme() != QLatin1String("https"))
        throw Failure::network(QNetworkReply::ProtocolUnknownError,
                               QStringLiteral("Only secure (https) connections are allowed."));

    const QSslConfiguration tls = co_await m_tls;
    token.throwIfCancelled();

    QNetworkRequest net(request.url);
    for (const auto &[name, value] : request.headers)
        net.setRawHeader(name, value);
    net.setSslConfiguration(tls);
    net.setTransferTimeout(int(request.timeout.count()));
    net.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);

    std::unique_ptr<QNetworkReply, Async::LaterDeleter> reply(
        m_manager.sendCustomRequest(net, request.method, request.body));
    const QUrl origin = request.url;
    QNetworkReply *raw = reply.get();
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
    auto stopped = std::make_shared<int>(0);
    auto collected = std::make_shared<QByteArray>();
    auto take = [raw, taken, stopped, collected, sink = request.bodySink,
                 limit = request.maxBodyBytes] {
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
    co_await Async::reply(raw, token);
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
    response.body = std::move(*collected);
    co_return response;
}

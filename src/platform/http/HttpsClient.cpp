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
    co_await Async::reply(raw, token);

    HttpResponse response;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        response.statusCode = status.toInt();
    response.headers = headersOf(raw);
    response.body = raw->readAll();
    co_return response;
}

#pragma once

#include "platform/async/CancelToken.h"
#include "platform/http/HttpMessage.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <functional>
#include <memory>
#include <optional>

// HTTPS loads for the application's own services. Main thread only.
//
// - The TLS backend and the system's certificate authorities (hundreds of
//   files) load on a worker thread when the first request is sent, not
//   before: making a client costs nothing at launch. A load waits for them,
//   the thread that asked never does.
// - TLS always verifies the peer, against the system's certificate
//   authorities; nothing here can ignore a TLS error.
// - Plain http is refused before anything is sent.
// - A redirect is followed only within the request's origin (scheme, host
//   and port), so headers such as an API key never reach another host; a
//   redirect elsewhere is returned as the redirect response itself.
// - The request's timeout bounds the time without any bytes moving, its
//   deadline (when set) the time of the whole load.
class HttpsClient {
public:
    // The client of the application's own services, made on first use. It
    // goes while the application object is being destroyed, before the
    // object is gone: its connection thread ends, and the sockets it keeps
    // close, while the TLS backend is still there to close them.
    static HttpsClient &shared();

#ifdef QUILLORY_TEST_SEAMS
    // Trusts only the given authorities (a test server's own CA). Exists only
    // in builds configured with tests.
    static std::unique_ptr<HttpsClient> trustingOnly(const QList<QSslCertificate> &authorities);
    // Has the shared client trust these authorities besides the system's,
    // when called before its first request, so a test reaches its own
    // server through the very client the application uses.
    static void sharedAlsoTrusts(const QList<QSslCertificate> &authorities);
#endif

    // Sends the request and waits for the answer. Any HTTP status comes back
    // as a response; a transport failure (a time-out or a passed deadline
    // too, both with QNetworkReply::TimeoutError) throws Failure::network;
    // cancelling token aborts the load and throws the
    // cancellation. A body longer than the request's maxBodyBytes, or one
    // its bodySink refused, throws Failure::network with tooLargeError or
    // sinkRefusedError as its code.
    QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token);

    static constexpr int tooLargeError = QNetworkReply::ContentAccessDenied + 1000;
    static constexpr int sinkRefusedError = QNetworkReply::ContentAccessDenied + 1001;

    // Waits for the TLS load if one runs, so no worker is still at it when
    // the client (or the application) goes.
    ~HttpsClient();
    HttpsClient(const HttpsClient &) = delete;
    HttpsClient &operator=(const HttpsClient &) = delete;

private:
    using TlsLoad = std::function<QSslConfiguration()>;
    explicit HttpsClient(TlsLoad loadTls);
    QNetworkAccessManager &manager();
    QFuture<QSslConfiguration> tls();

    TlsLoad m_loadTls;
    std::optional<QFuture<QSslConfiguration>> m_tls;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

/*
 * Provides throwaway TLS certificates and a small scripted server that uses them. The certificate
 * object runs openssl once in its constructor and keeps the results in memory; the server copies
 * what it needs from it and starts listening in its own constructor. Each accepted socket collects
 * bytes until a whole request is there, which is then recorded and answered with the next entry of
 * the script. Everything runs on the event loop of the owning thread, so a test has to keep that
 * loop turning while a client waits. Check isValid() and isListening() before relying on either
 * object.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

// A certificate authority and a server certificate for 127.0.0.1 and
// localhost, made with openssl in a temporary folder at test time.
class TestCertificates {
public:
    // The three openssl runs depend on each other: the authority's key and certificate, then the
    // server's key and signing request, then the server certificate signed by the authority. The
    // && chain stops at the first failure and leaves isValid() false.
    TestCertificates() {
        const QString d = m_dir.path() + QLatin1Char('/');
        // Both keys are made on the same elliptic curve, which is why the server key is loaded as
        // QSsl::Ec below. -nodes leaves them unencrypted, so no passphrase is needed to read them.
        const QStringList ec = {
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        QFile ext(d + QStringLiteral("server.ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n");
        ext.close();
        m_ok =
            run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                QStringList{QStringLiteral("-keyout"), d + QStringLiteral("ca.key"),
                            QStringLiteral("-out"), d + QStringLiteral("ca.crt"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=Loopback Test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"),
                            QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
            run(QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), d + QStringLiteral("server.key"),
                            QStringLiteral("-out"), d + QStringLiteral("server.csr"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) &&
            run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 d + QStringLiteral("server.csr"), QStringLiteral("-CA"),
                 d + QStringLiteral("ca.crt"), QStringLiteral("-CAkey"),
                 d + QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                 QStringLiteral("-out"), d + QStringLiteral("server.crt"), QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-extfile"),
                 d + QStringLiteral("server.ext")});
        if (m_ok) {
            // fromPath() returns a list, and value(0) gives a null certificate when it is empty.
            // The null checks below therefore catch unreadable output even though openssl reported
            // success.
            m_ca = QSslCertificate::fromPath(d + QStringLiteral("ca.crt")).value(0);
            m_server = QSslCertificate::fromPath(d + QStringLiteral("server.crt")).value(0);
            QFile key(d + QStringLiteral("server.key"));
            key.open(QIODevice::ReadOnly);
            m_key = QSslKey(key.readAll(), QSsl::Ec);
            m_ok = !m_ca.isNull() && !m_server.isNull() && !m_key.isNull();
        }
    }
    bool isValid() const { return m_ok; }
    QSslCertificate ca() const { return m_ca; }
    QSslCertificate server() const { return m_server; }
    QSslKey key() const { return m_key; }

private:
    static bool run(const QStringList &args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        // Also false when openssl cannot be started at all. Merging the channels above puts the
        // error text into what readAll() returns for the warning.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            qWarning("openssl %s failed: %s", qPrintable(args.join(QLatin1Char(' '))),
                     p.readAll().constData());
            return false;
        }
        return true;
    }
    // The folder and its files are removed with this object. The certificates and the server key
    // are already in memory by then, so copies handed out stay usable.
    QTemporaryDir m_dir;
    bool m_ok = false;
    QSslCertificate m_ca, m_server;
    QSslKey m_key;
};

// An HTTPS/1.1 server on 127.0.0.1 that answers each request with the next
// scripted reply and records what it received. One request per connection.
class LoopbackHttpsServer : public QObject {
public:
    // A default Reply is a 200 with an empty body. The headers are sent as given, ahead of the
    // Content-Length and Connection headers that the server adds itself.
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool hang = false; // read the request and never answer
        // When set, the body follows the headers one byte at a time, this
        // long apart, as from a stalling server that never quite stops.
        std::chrono::milliseconds trickle{0};
    };
    struct Received {
        QByteArray method, path;
        QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
        QByteArray body;
        // The comparison is case-sensitive and names are stored in lower case, so ask for
        // "content-type", not "Content-Type". With a repeated header the first value wins. A
        // missing header and an empty one both give an empty result; hasHeader() tells them apart.
        QByteArray header(const QByteArray &name) const {
            for (const auto &[k, v] : headers)
                if (k == name)
                    return v;
            return {};
        }
        bool hasHeader(const QByteArray &name) const {
            for (const auto &[k, v] : headers)
                if (k == name)
                    return true;
            return false;
        }
    };

    explicit LoopbackHttpsServer(const TestCertificates &certs) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certs.server());
        tls.setPrivateKey(certs.key());
        // The server asks clients for no certificate. This has no effect on the client, which
        // still verifies the server against its own list of authorities, so a test has to add ca()
        // there.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
        m_server.setHandshakeTimeout(10000);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied. The
            // cast holds because QSslServer hands out QSslSocket objects.
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(static_cast<QSslSocket *>(s));
        });
        // Port 0 lets the system choose a free port, so servers can run side by side. port() and
        // url() have a usable value only once this has succeeded.
        m_listening = m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool isListening() const { return m_listening; }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path = QStringLiteral("/v1/messages")) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path));
    }

    // Replaces whatever is left of an earlier script; the requests recorded so far are kept.
    void script(const QList<Reply> &replies) { m_script = replies; }
    const QList<Received> &received() const { return m_received; }

private:
    void serve(QSslSocket *socket) {
        socket->setParent(this);
        // The buffer belongs to this one connection and is shared with the lambda, which keeps it
        // alive between readyRead signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A request may arrive in several pieces. Until the blank line after the headers is in
            // the buffer, nothing is parsed and the next readyRead tries again from the start.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Received r;
            // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
            // removes. value() gives an empty method or path for a malformed request line instead
            // of reading past the list.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.path = first.value(1);
            // Without a Content-Length header the request counts as having no body.
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                r.headers.append({name, value});
                if (name == "content-length")
                    length = value.toLongLong();
            }
            // The 4 is the blank-line separator. With the headers ending at 40 and a length of 10,
            // the request is complete at 54 bytes; with fewer, the headers are parsed again when
            // more arrive.
            if (buffer->size() < end + 4 + length)
                return;
            r.body = buffer->mid(end + 4, length);
            // Emptied so that later bytes on this connection are not taken for the same request
            // again. Recording comes before the reply, so a request that is left hanging still
            // appears in received().
            buffer->clear();
            m_received.append(r);
            // A request beyond the end of the script gets a 500, which makes an unexpected retry
            // visible to the client. A hanging reply uses up its entry like any other.
            const Reply reply =
                m_script.isEmpty() ? Reply{500, "no scripted reply"} : m_script.takeFirst();
            if (reply.hang)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
            for (const auto &[k, v] : reply.headers)
                out += k + ": " + v + "\r\n";
            // The full size is announced even when the body trickles, so the client knows that
            // more is to come and keeps waiting.
            out += "Content-Length: " + QByteArray::number(reply.body.size()) +
                   "\r\nConnection: close\r\n\r\n";
            if (reply.trickle.count() > 0) {
                socket->write(out);
                // The timer is a child of the socket and ends with it. The first byte follows one
                // interval after the headers: a 3-byte body at 100 ms is sent at 100, 200 and 300
                // ms, and the connection closes at 400. The body is copied into the lambda because
                // the reply is gone when this function returns.
                auto *timer = new QTimer(socket);
                auto sent = std::make_shared<qsizetype>(0);
                connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
                    if (*sent >= body.size()) {
                        timer->stop();
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(body.mid((*sent)++, 1));
                });
                timer->start(reply.trickle);
                return;
            }
            socket->write(out + reply.body);
            // Closing waits until the data still queued for writing has been sent, so the reply is
            // not cut short.
            socket->disconnectFromHost();
        });
    }

    QSslServer m_server;
    bool m_listening = false;
    QList<Reply> m_script;
    QList<Received> m_received;
};

/*
 * Starts the built tool as a child process twenty times for each table row and checks its exit
 * status and its printed text, against a scripted HTTPS server or a closed port. initTestCase
 * first prepares what the rows share: the test CA as a file, a marked install folder and a stored
 * key, which cleanupTestCase clears again. The server runs inside the test process, so runServed
 * has to keep the event loop turning until the child ends.
 */
#include "LoopbackHttpsServer.h"
#include "SecretService.h"
#include "TestMain.h"
#include "ToolRun.h"
#include "platform/updates/InstallFolder.h"
#include "platform/updates/UpdateFeed.h"

#include <QTcpServer>

using Reply = LoopbackHttpsServer::Reply;

Q_DECLARE_METATYPE(std::optional<LoopbackHttpsServer::Reply>)

namespace {

// Only the build number differs between feeds. The up-to-date row passes 1 while the tool is told
// it is build 5, so the feed offers nothing newer.
QByteArray feedOfBuild(quint64 build) {
    UpdateFeed feed;
    feed.version = QStringLiteral("2.0");
    feed.build = build;
    feed.archive = QUrl(QStringLiteral("https://127.0.0.1:9/quillory-2.0.tar.gz"));
    feed.length = 10;
    feed.signature = QByteArray(64, 'x');
    return feed.toJson();
}

// A port nothing listens on.
quint16 closedPort() {
    // Port 0 lets the system pick a free port. The number is read before the probe is destroyed,
    // and that destruction closes the port again.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// The tool ends with its own status after every network path, each time: the
// network client and the pool's work end before the application object, so
// nothing is left to crash in the static destructors after it.
class TestToolExit : public QObject {
    Q_OBJECT

    TestCertificates m_certs;
    // Holds the CA file and the install folder, and deletes both with the test object, so it must
    // outlive every run of the tool.
    QTemporaryDir m_dir;
    QString m_ca;
    QString m_install;

    // Runs the tool while this process's event loop serves the test server.
    ToolRun runServed(const QStringList &args) {
        QProcess process;
        process.start(QStringLiteral(QUILLORY_TOOL), args);
        ToolRun run;
        // A blocking wait here would stop the event loop, the server could not answer, and the
        // child would wait in turn. After two minutes the child is killed and a result with
        // nothing filled in is returned.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crash becomes -1. The rows expect 0 or 1, so a crash after correct output still fails
        // the status check.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase() {
        QUILLORY_REQUIRE_SECRET_SERVICE();
        QVERIFY2(m_certs.isValid(), "openssl could not make the test certificates");
        m_ca = m_dir.filePath(QStringLiteral("ca.crt"));
        QFile ca(m_ca);
        QVERIFY(ca.open(QIODevice::WriteOnly));
        ca.write(m_certs.ca().toPem());
        // Closing flushes the certificate to disk before the first child process reads it through
        // --ca.
        ca.close();
        // A folder the updater takes for a per-user install.
        m_install = m_dir.filePath(QStringLiteral("install"));
        QVERIFY(QDir().mkpath(m_install));
        QFile marker(m_install + QLatin1Char('/') + QLatin1String(InstallFolder::markerName));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        QCOMPARE(runTool({QStringLiteral("key"), QStringLiteral("set"), QStringLiteral("sk-exit")})
                     .status,
                 0);
    }
    void cleanupTestCase() { runTool({QStringLiteral("key"), QStringLiteral("clear")}); }

    void networkPathsEndWithTheirStatus_data() {
        QTest::addColumn<QString>("verb");               // generate or update
        QTest::addColumn<std::optional<Reply>>("reply"); // none: nothing listens
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");

        QTest::newRow("Claude call refused")
            << "generate" << std::optional<Reply>(Reply{404, R"({"error":{"message":"no"}})"}) << 1
            << "Claude API error 404: no";
        QTest::newRow("update check up to date")
            << "update" << std::optional<Reply>(Reply{200, feedOfBuild(1)}) << 0 << "upToDate";
        // This row and the next both end with 1; the printed word tells a server that answers
        // badly from one that cannot be reached.
        QTest::newRow("update check, feed broken")
            << "update" << std::optional<Reply>(Reply{500, "down"}) << 1 << "failed";
        QTest::newRow("update check, nothing listening")
            << "update" << std::optional<Reply>() << 1 << "offline";
    }
    void networkPathsEndWithTheirStatus() {
        QFETCH(QString, verb);
        QFETCH(std::optional<Reply>, reply);
        QFETCH(int, status);
        QFETCH(QString, says);
        constexpr int runs = 20;
        LoopbackHttpsServer server(m_certs);
        QVERIFY(server.isListening());
        // One reply is queued per run. In the row without a reply these are default ones that go
        // unused, because the tool is pointed at the closed port.
        server.script(QList<Reply>(runs, reply.value_or(Reply{})));
        const QString port = QString::number(reply ? server.port() : closedPort());
        QStringList args;
        if (verb == QLatin1String("generate"))
            args = {QStringLiteral("generate"),
                    QStringLiteral("--endpoint"),
                    QStringLiteral("https://127.0.0.1:%1/v1/messages").arg(port),
                    QStringLiteral("--ca"),
                    m_ca,
                    QStringLiteral("--engine"),
                    QStringLiteral("claude"),
                    QStringLiteral(QUILLORY_FIXTURES "/golden-document.json")};
        else
            args = {QStringLiteral("update"),
                    QStringLiteral("check"),
                    QStringLiteral("--feed"),
                    QStringLiteral("https://127.0.0.1:%1/feed.json").arg(port),
                    QStringLiteral("--ca"),
                    m_ca,
                    QStringLiteral("--install-dir"),
                    m_install,
                    QStringLiteral("--public-key"),
                    QString::fromLatin1(QByteArray(32, '\0').toBase64()),
                    QStringLiteral("--build"),
                    QStringLiteral("5")};
        for (int i = 0; i < runs; ++i) {
            const ToolRun run = runServed(args);
            // The two outputs go into one arg call, so a percent marker inside the tool's own text
            // is not taken for a placeholder.
            QVERIFY2(run.status == status, qPrintable(QStringLiteral("run %1 ended with %2: %3%4")
                                                          .arg(i + 1)
                                                          .arg(run.status)
                                                          .arg(run.out, run.err)));
            // Both streams are searched together, so the test does not fix which one carries the
            // message.
            QVERIFY2((run.out + run.err).contains(says), qPrintable(run.out + run.err));
        }
    }
};

QUILLORY_TEST_MAIN(TestToolExit)
#include "tst_toolexit.moc"

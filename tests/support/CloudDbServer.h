#pragma once

#include "platform/clouddb/CloudAccount.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A PostgreSQL server holding the cloud schema, made by
// scripts/clouddb-server: the one scripts/test started (its folder in
// $QUILLORY_CLOUDDB_DIR), or a private one a test may stop and start.
// Every test makes users of its own, so tests sharing the server never see
// one another's rows.
class CloudDbServer {
public:
    // The shared server; nothing (and the test should fail) when
    // scripts/test did not start one.
    static std::unique_ptr<CloudDbServer> shared() {
        const QString dir = qEnvironmentVariable("QUILLORY_CLOUDDB_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + QStringLiteral("/env")))
            return nullptr;
        return std::unique_ptr<CloudDbServer>(new CloudDbServer(dir, false));
    }

    // A server of the caller's own, stopped and removed with this object.
    static std::unique_ptr<CloudDbServer> startPrivate() {
        auto server = std::unique_ptr<CloudDbServer>(new CloudDbServer(QString(), true));
        if (!server->script(QStringLiteral("start")))
            return nullptr;
        server->readEnv();
        return server;
    }

    ~CloudDbServer() {
        if (m_private)
            script(QStringLiteral("stop"));
    }

    // Stops the server (keeping its data) and starts it again.
    bool halt() { return script(QStringLiteral("halt")); }
    bool resume() { return script(QStringLiteral("resume")); }

    // A new login role in quillory_user; returns its name.
    QString newUser(const QString &password = QStringLiteral("pw")) {
        const QString name =
            QStringLiteral("quillory_t%1").arg(QRandomGenerator::global()->generate());
        adminSql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE quillory_user")
                     .arg(name, password));
        return name;
    }

    // A service file (service "quillory") for the role, over TCP or the
    // Unix socket; returns its path.
    QString serviceFile(const QString &role, const QString &password = QStringLiteral("pw"),
                        bool socket = false) {
        const QString path = m_files.filePath(
            role + (socket ? QStringLiteral("-socket.conf") : QStringLiteral(".conf")));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("[quillory]\nhost=%1\nport=%2\ndbname=quillory\nuser=%3\n"
                                  "password=%4\n")
                       .arg(socket ? m_env.value(QStringLiteral("QUILLORY_PG_SOCKET"))
                                   : QStringLiteral("127.0.0.1"),
                            m_env.value(QStringLiteral("QUILLORY_PG_PORT")), role, password)
                       .toUtf8());
        return path;
    }

    CloudAccount account(const QString &role, const QString &password = QStringLiteral("pw"),
                         bool socket = false) {
        return CloudAccount{QStringLiteral("quillory"), serviceFile(role, password, socket)};
    }

    // Runs SQL through psql; as the administrator, or with a service file's
    // login. The output rows (unaligned, tuples only), or nothing on error.
    std::optional<QString> sql(const QString &statements, const QString &serviceFile = QString()) {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QStringList args{QStringLiteral("-X"), QStringLiteral("-q"),
                         QStringLiteral("-A"), QStringLiteral("-t"),
                         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")};
        if (serviceFile.isEmpty()) {
            env.insert(QStringLiteral("PGPASSWORD"),
                       m_env.value(QStringLiteral("QUILLORY_PG_ADMIN_PASSWORD")));
            args << QStringLiteral("-h") << m_env.value(QStringLiteral("QUILLORY_PG_SOCKET"))
                 << QStringLiteral("-p") << m_env.value(QStringLiteral("QUILLORY_PG_PORT"))
                 << QStringLiteral("-U") << m_env.value(QStringLiteral("QUILLORY_PG_ADMIN"))
                 << QStringLiteral("-d") << QStringLiteral("quillory");
        } else {
            env.insert(QStringLiteral("PGSERVICEFILE"), serviceFile);
            args << QStringLiteral("service=quillory");
        }
        args << QStringLiteral("-c") << statements;
        psql.setProcessEnvironment(env);
        psql.start(m_env.value(QStringLiteral("QUILLORY_PG_BIN")) + QStringLiteral("/psql"), args);
        if (!psql.waitForFinished(60000) || psql.exitStatus() != QProcess::NormalExit ||
            psql.exitCode() != 0) {
            qInfo().noquote() << "psql:" << psql.readAllStandardError().trimmed();
            return std::nullopt;
        }
        return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    }
    void adminSql(const QString &statements) {
        if (!sql(statements))
            QTest::qFail(qPrintable(QStringLiteral("admin SQL failed: ") + statements), __FILE__,
                         __LINE__);
    }

    QString value(const char *key) const { return m_env.value(QString::fromLatin1(key)); }

private:
    CloudDbServer(const QString &dir, bool isPrivate) : m_dir(dir), m_private(isPrivate) {
        if (m_dir.isEmpty())
            m_dir = m_own.path();
        if (!isPrivate)
            readEnv();
    }

    bool script(const QString &command) {
        const QString path =
            QStringLiteral(QUILLORY_FIXTURES) + QStringLiteral("/../../scripts/clouddb-server");
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("bash"), {path, command, m_dir});
        return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    void readEnv() {
        QFile file(m_dir + QStringLiteral("/env"));
        file.open(QIODevice::ReadOnly);
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                m_env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    }

    QTemporaryDir m_own;
    QTemporaryDir m_files;
    QString m_dir;
    bool m_private;
    QHash<QString, QString> m_env;
};

// Points $XDG_RUNTIME_DIR at a private folder of this test process, so the
// cloud layer's temporary folders are its own.
inline void usePrivateRuntimeDir(const QTemporaryDir &dir) {
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
}

#pragma once

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

// Runs a program to its end, its output dropped and its errors shown; true
// when it exited with 0.
inline bool runProgram(const QString &program, const QStringList &args,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Points XDG_RUNTIME_DIR at a folder of the benchmark's, private as the
// system makes one: sync stages its files there, and a benchmark's passes
// meet no one else's.
inline void usePrivateRuntime(const QString &runtime) {
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// A PostgreSQL server holding the cloud schema, started by
// scripts/clouddb-server in a folder of the benchmark's and stopped with
// this object. The tests' server helper reports through QTest, which the
// benchmarks do not link, hence one of their own.
class ThrowAwayServer {
public:
    explicit ThrowAwayServer(const QString &dir) : m_dir(dir) {}
    ~ThrowAwayServer() {
        if (m_started)
            runProgram(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_dir});
    }
    ThrowAwayServer(const ThrowAwayServer &) = delete;
    ThrowAwayServer &operator=(const ThrowAwayServer &) = delete;

    // False, with the reason on standard error, when it could not start.
    bool start() {
        m_started = runProgram(QStringLiteral("bash"), {script(), QStringLiteral("start"), m_dir});
        if (m_started)
            readEnv();
        else
            std::fprintf(stderr, "could not start a PostgreSQL server\n");
        return m_started;
    }

    QString dir() const { return m_dir; }
    int port() const { return value("QUILLORY_PG_PORT").toInt(); }
    QString psql() const { return value("QUILLORY_PG_BIN") + QStringLiteral("/psql"); }

    // Runs SQL as the administrator, over the Unix socket.
    bool admin(const QString &sql) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGPASSWORD"), value("QUILLORY_PG_ADMIN_PASSWORD"));
        return runProgram(psql(),
                          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                           value("QUILLORY_PG_SOCKET"), QStringLiteral("-p"),
                           value("QUILLORY_PG_PORT"), QStringLiteral("-U"),
                           value("QUILLORY_PG_ADMIN"), QStringLiteral("-d"),
                           QStringLiteral("quillory"), QStringLiteral("-c"), sql},
                          e);
    }

    // A service file (service "quillory") for the role, over the Unix socket
    // or TCP on a port; returns its path.
    QString serviceFile(const QString &role, const QString &host, int port) const {
        const QString path = m_dir + QStringLiteral("/%1-%2.conf").arg(role).arg(port);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("[quillory]\nhost=%1\nport=%2\ndbname=quillory\nuser=%3\n"
                                  "password=pw\nsslmode=disable\n")
                       .arg(host)
                       .arg(port)
                       .arg(role)
                       .toUtf8());
        return path;
    }
    QString socketService(const QString &role) const {
        return serviceFile(role, value("QUILLORY_PG_SOCKET"), port());
    }

    // A new login role in quillory_user, with the password "pw"; returns its
    // name.
    QString newRole() const {
        const QString role =
            QStringLiteral("quillory_bench%1").arg(QRandomGenerator::global()->generate());
        admin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'pw' IN ROLE quillory_user").arg(role));
        return role;
    }

private:
    static QString script() {
        return QStringLiteral(QUILLORY_FIXTURES) + QStringLiteral("/../../scripts/clouddb-server");
    }

    // The env file the script writes: one NAME=value a line.
    void readEnv() {
        QFile file(m_dir + QStringLiteral("/env"));
        file.open(QIODevice::ReadOnly);
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                m_env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    }

    QString value(const char *key) const { return m_env.value(QString::fromLatin1(key)); }

    QString m_dir;
    QHash<QString, QString> m_env;
    bool m_started = false;
};

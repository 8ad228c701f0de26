#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The user's cloud account: a libpq connection service, "quillory" unless
// told otherwise. Its settings (host, port, database, user, password, TLS
// options, as libpq spells them) come from a pg_service.conf file, looked up
// the way libpq does: $PGSERVICEFILE or ~/.pg_service.conf first, then
// pg_service.conf in $PGSYSCONFDIR or /etc/postgresql-common. No such
// service means no account.
struct CloudAccount {
    QString service = QStringLiteral("quillory");
    // A service file to read in place of the usual lookup (tests, tools).
    QString serviceFile;

    using Settings = QList<std::pair<QString, QString>>;

    // The service's settings, in file order; nothing when no file defines it.
    std::optional<Settings> settings() const;
    // The files looked in, in order.
    QStringList serviceFiles() const;

    // A libpq connection string of the settings, with a connect timeout and
    // the application name added unless the service sets them.
    static QByteArray connectionString(const Settings &settings);
    // The settings of one service in one file's text; nothing when absent.
    static std::optional<Settings> parseService(const QByteArray &text, const QString &service);
};

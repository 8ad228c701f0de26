/*
 * Finds a named service in the candidate files and turns its settings into a connection string.
 * settings() tries the files in the order serviceFiles() gives and hands each text to
 * parseService(); connectionString() works on the resulting list alone.
 */
#include "platform/clouddb/CloudAccount.h"

#include <QDir>
#include <QFile>

std::optional<CloudAccount::Settings> CloudAccount::parseService(const QByteArray &text,
                                                                 const QString &service) {
    bool inService = false;
    bool found = false;
    Settings settings;
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            if (found && inService)
                break; // libpq takes the first group of that name
            inService = line.mid(1, line.size() - 2) == service;
            found = found || inService;
            continue;
        }
        if (!inService)
            continue;
        // Only the first equals sign splits, so "password=a=b" keeps "a=b" as its value. Lines
        // without one, or with nothing before it, are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        settings.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    // A group that is present but empty gives an empty list, which is not the same as no service.
    if (!found)
        return std::nullopt;
    return settings;
}

QStringList CloudAccount::serviceFiles() const {
    // An explicit file replaces the whole lookup, with no fallback to the usual places.
    if (!serviceFile.isEmpty())
        return {serviceFile};
    QStringList files;
    const QString userFile = qEnvironmentVariable("PGSERVICEFILE");
    files.append(userFile.isEmpty() ? QDir::homePath() + QStringLiteral("/.pg_service.conf")
                                    : userFile);
    const QString sysconf = qEnvironmentVariable("PGSYSCONFDIR");
    files.append((sysconf.isEmpty() ? QStringLiteral("/etc/postgresql-common") : sysconf) +
                 QStringLiteral("/pg_service.conf"));
    return files;
}

std::optional<CloudAccount::Settings> CloudAccount::settings() const {
    for (const QString &path : serviceFiles()) {
        QFile file(path);
        // A file that cannot be opened is passed over like one without the service. The first file
        // that defines it wins; settings are not merged across files.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (auto found = parseService(file.readAll(), service))
            return found;
    }
    return std::nullopt;
}

namespace {

// Quotes every value, so spaces and empty values survive. Quotes and backslashes get a backslash
// in front: it's becomes 'it\'s'.
QByteArray quoted(const QString &value) {
    QByteArray out("'");
    for (const char c : value.toUtf8()) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '\'';
}

} // namespace

QByteArray CloudAccount::connectionString(const Settings &settings) {
    QByteArray out;
    bool hasTimeout = false;
    bool hasName = false;
    // Repeated keys are all passed on, in file order.
    for (const auto &[key, value] : settings) {
        hasTimeout = hasTimeout || key == QLatin1String("connect_timeout");
        hasName = hasName || key == QLatin1String("application_name");
        out += key.toUtf8() + '=' + quoted(value) + ' ';
    }
    if (!hasTimeout)
        out += "connect_timeout='10' ";
    if (!hasName)
        out += "application_name='Quillory' ";
    return out.trimmed();
}

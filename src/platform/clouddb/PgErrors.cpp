#include "platform/clouddb/PgErrors.h"

namespace PgErrors {

namespace {

constexpr int rateLimitSeconds = 30;

CloudError rateLimited(const QString &message) {
    CloudError error(CloudError::RequestRateLimited, message);
    error.setRetryAfter(rateLimitSeconds);
    return error;
}

bool containsAny(const QString &text, std::initializer_list<const char *> words) {
    for (const char *w : words) {
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A setting as libpq takes it: from the service, else from its environment
// variable, else libpq's default.
QString settingValue(const CloudAccount::Settings &settings, const char *key, const char *variable,
                     const QString &fallback) {
    for (const auto &[k, v] : settings) {
        if (k == QLatin1String(key) && !v.isEmpty())
            return v;
    }
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

CloudError naming(CloudError error, CloudError::Setting setting, QStringList values) {
    error.setSetting(setting, std::move(values));
    return error;
}

} // namespace

CloudError connectFailure(const QString &message, bool neededPassword,
                          const CloudAccount::Settings &settings) {
    const QString m = message.simplified();
    if (neededPassword)
        return CloudError(CloudError::NotAuthenticated, m);
    // The account's database is missing: the server is there but does not serve us.
    if (containsAny(m, {"database \""}) && containsAny(m, {"does not exist"}))
        return naming(CloudError(CloudError::ServiceUnavailable, m), CloudError::Setting::Database,
                      {settingValue(settings, "dbname", "PGDATABASE",
                                    settingValue(settings, "user", "PGUSER", QString()))});
    // The secure connection cannot be made as the service asks: the server
    // has no TLS, its certificate does not check out, or the root
    // certificate to check it with is missing; a login by certificate that
    // was refused, or a connection lost during the handshake, is not that.
    if ((m.contains(QLatin1String("SSL")) || containsAny(m, {"certificate"})) &&
        !containsAny(m, {"authentication failed", "SYSCALL", "closed unexpectedly"}))
        return naming(CloudError(CloudError::NetworkUnavailable, m), CloudError::Setting::TlsMode,
                      {settingValue(settings, "sslmode", "PGSSLMODE", QStringLiteral("prefer"))});
    if (containsAny(m, {"authentication failed", "no pg_hba.conf entry", "does not exist",
                        "password", "not permitted to log in"}))
        return CloudError(CloudError::NotAuthenticated, m);
    // Nothing answers at the address, or the host has no address: the
    // service names the wrong place (or the server is not running there).
    if (containsAny(m, {"connection refused", "could not translate host name",
                        "name or service not known", "no such file or directory"}))
        return naming(CloudError(CloudError::NetworkUnavailable, m), CloudError::Setting::Address,
                      {settingValue(settings, "host", "PGHOST",
                                    settingValue(settings, "hostaddr", "PGHOSTADDR",
                                                 QStringLiteral("localhost"))),
                       settingValue(settings, "port", "PGPORT", QStringLiteral("5432"))});
    if (containsAny(m, {"too many connections", "too many clients", "remaining connection slots"}))
        return rateLimited(m);
    if (containsAny(m, {"starting up", "shutting down", "in recovery mode",
                        "not yet accepting connections"}))
        return CloudError(CloudError::ServiceUnavailable, m);
    return CloudError(CloudError::NetworkUnavailable, m);
}

CloudError statementFailure(const QByteArray &sqlstate, const QString &message,
                            bool connectionBroken) {
    const QString m = message.simplified();
    if (sqlstate.startsWith("08") || (sqlstate.isEmpty() && connectionBroken))
        return CloudError(CloudError::NetworkFailure, m);
    if (sqlstate.startsWith("28") || sqlstate == "42501")
        return CloudError(CloudError::NotAuthenticated, m);
    if (sqlstate == "53300")
        return rateLimited(m);
    if (sqlstate == "53400")
        return CloudError(CloudError::QuotaExceeded, m);
    if (sqlstate == "55P03" || sqlstate == "40001" || sqlstate == "40P01")
        return CloudError(CloudError::ZoneBusy, m);
    if (sqlstate.startsWith("57") || sqlstate.startsWith("53") || sqlstate == "3F000" ||
        sqlstate == "42P01" || sqlstate == "42883" || sqlstate == "3D000")
        return CloudError(CloudError::ServiceUnavailable, m);
    if (connectionBroken)
        return CloudError(CloudError::NetworkFailure, m);
    return CloudError(CloudError::InternalError, m);
}

} // namespace PgErrors

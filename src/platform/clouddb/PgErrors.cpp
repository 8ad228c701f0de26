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

} // namespace

CloudError connectFailure(const QString &message, bool neededPassword) {
    const QString m = message.simplified();
    if (neededPassword)
        return CloudError(CloudError::NotAuthenticated, m);
    // The account's database is missing: the server is there but does not serve us.
    if (containsAny(m, {"database \""}) && containsAny(m, {"does not exist"}))
        return CloudError(CloudError::ServiceUnavailable, m);
    if (containsAny(m, {"authentication failed", "no pg_hba.conf entry", "does not exist",
                        "password", "not permitted to log in", "certificate"}))
        return CloudError(CloudError::NotAuthenticated, m);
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

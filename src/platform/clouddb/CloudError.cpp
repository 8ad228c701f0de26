/*
 * Builds the errors that the cloud database throws for a whole request or returns for one item.
 * The message is the code's short name, followed by the detail when there is one: UnknownItem with
 * the detail "a" reads "unknown item: a".
 */
#include "platform/clouddb/CloudError.h"

CloudError::CloudError(Code code, const QString &detail)
    : Failure(Domain, code,
              detail.isEmpty() ? codeName(code) : codeName(code) + QStringLiteral(": ") + detail) {}

// Without a list, this answers with one shared empty list, so callers can loop over the result for
// errors of other kinds too.
const CloudError::ItemErrors &CloudError::partialErrors() const {
    static const ItemErrors none;
    return m_items ? *m_items : none;
}

// Copies of the error share this one constant list, so copying it stays cheap however many items
// failed.
CloudError CloudError::partialFailure(ItemErrors items) {
    CloudError error(PartialFailure);
    error.m_items = std::make_shared<const ItemErrors>(std::move(items));
    return error;
}

QString CloudError::codeName(Code code) {
    switch (code) {
    case InternalError:
        return QStringLiteral("internal error");
    case PartialFailure:
        return QStringLiteral("partial failure");
    case NetworkUnavailable:
        return QStringLiteral("network unavailable");
    case NetworkFailure:
        return QStringLiteral("network failure");
    case ServiceUnavailable:
        return QStringLiteral("service unavailable");
    case RequestRateLimited:
        return QStringLiteral("request rate limited");
    case NotAuthenticated:
        return QStringLiteral("not authenticated");
    case UnknownItem:
        return QStringLiteral("unknown item");
    case InvalidArguments:
        return QStringLiteral("invalid arguments");
    case ServerRecordChanged:
        return QStringLiteral("server record changed");
    case AssetFileNotFound:
        return QStringLiteral("asset file not found");
    case ChangeTokenExpired:
        return QStringLiteral("change token expired");
    case BatchRequestFailed:
        return QStringLiteral("batch request failed");
    case ZoneBusy:
        return QStringLiteral("zone busy");
    case QuotaExceeded:
        return QStringLiteral("quota exceeded");
    case ZoneNotFound:
        return QStringLiteral("zone not found");
    case UserDeletedZone:
        return QStringLiteral("zone deleted by the user");
    }
    // Reached by a number outside the enum, as a cast can produce; 99 reads "error 99".
    return QStringLiteral("error %1").arg(int(code));
}

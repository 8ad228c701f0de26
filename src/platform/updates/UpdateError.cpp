/*
 * Makes the two kinds of error the update layer reports: one for a failed step of its own, which
 * can carry a cause, and one for a failed load, with Qt's network error turned into a code. Given
 * as the cause of the first, the second becomes the next link of the chain.
 */
#include "platform/updates/UpdateError.h"

#include <QNetworkReply>

UpdateError UpdateError::update(Code which, const QString &text,
                                const std::optional<UpdateError> &cause) {
    UpdateError error{QString(updateDomain), which, text, nullptr};
    // The cause is copied to the heap together with its own underlying pointer, so a longer chain
    // stays whole after the caller's error is gone.
    if (cause)
        error.underlying = std::make_shared<const UpdateError>(*cause);
    return error;
}

UpdateError UpdateError::fromNetwork(int networkError, const QString &text) {
    int which;
    switch (networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        which = cannotConnectToHost;
        break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        which = cannotFindHost;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        which = timedOut;
        break;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        which = networkConnectionLost;
        break;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
        which = notConnectedToInternet;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        which = secureConnectionFailed;
        break;
    default:
        // Whatever has no case above ends here, an HTTP 404 (ContentNotFoundError) as well as a
        // cancelled load.
        which = badServerResponse;
    }
    return UpdateError{QString(urlLoadingDomain), which, text, nullptr};
}

/*
 * Builds the cancellation and network failures and recognises a cancellation in either form: its
 * own domain, or the network domain with the code of an aborted reply.
 */
#include "platform/async/Failure.h"

#include "platform/async/CancelToken.h"

#include <QNetworkReply>

// m_what is made from the member, since the parameter has been moved from by then.
Failure::Failure(QString domain, int code, QString description)
    : m_domain(std::move(domain)), m_code(code), m_description(std::move(description)),
      m_what(m_description.toUtf8()) {}

Failure Failure::cancellation() {
    return Failure(CancellationDomain, 0, QStringLiteral("cancelled"));
}

Failure Failure::network(int code, const QString &description) {
    return Failure(NetworkDomain, code, description);
}

bool isCancellation(const Failure &error) {
    return error.domain() == Failure::CancellationDomain ||
           (error.domain() == Failure::NetworkDomain &&
            error.code() == QNetworkReply::OperationCanceledError);
}

bool isCancellation(const Failure &error, const CancelToken &asker) {
    return isCancellation(error) || asker.isCancelled();
}

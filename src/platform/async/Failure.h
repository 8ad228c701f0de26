#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class CancelToken;

// An error that a coroutine throws and its awaiting caller catches: a
// domain, a code within it, and the user-facing description that the store
// shows as a document's failure message. Note writers and platform layers
// derive their own error types from it (adding their cases) and pass on
// unchanged every Failure they do not map themselves.
class Failure : public std::exception {
public:
    // The cancellation of a job (a cancelled sleep, wait or worker result).
    static constexpr QLatin1String CancellationDomain{"Cancellation"};
    // A transport failure of a network load; code is a QNetworkReply::NetworkError.
    static constexpr QLatin1String NetworkDomain{"Network"};

    Failure(QString domain, int code, QString description);

    static Failure cancellation();
    static Failure network(int code, const QString &description);

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// True for the cancellation Failure and for a network load that was
// cancelled (aborted).
bool isCancellation(const Failure &error);
// The same, and also true for any error once the asking job's token is
// cancelled: a failure that follows a stop counts as the stop.
bool isCancellation(const Failure &error, const CancelToken &asker);

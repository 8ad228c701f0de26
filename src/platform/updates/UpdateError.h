#pragma once

#include <QString>

#include <memory>
#include <optional>

// An error of the update layer as the updater's user driver sees it: a
// domain, a code in it, the description for the user, and the error that
// caused it, if any. Network failures of a load are in urlLoadingDomain
// with the codes below, so a driver can tell "no network" from the rest by
// walking the chain.
struct UpdateError {
    static constexpr QLatin1String urlLoadingDomain{"URLLoading"};
    static constexpr QLatin1String updateDomain{"Update"};

    // Codes of urlLoadingDomain.
    enum UrlCode {
        timedOut = -1001,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        dnsLookupFailed = -1006,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        secureConnectionFailed = -1200,
        unknown = -1,
    };
    // Codes of updateDomain.
    enum Code {
        notPerUserInstall = 1,
        feedUnavailable,
        feedUnreadable,
        downloadIncomplete,
        badSignature,
        unsafeArchive,
        extractionFailed,
        installFailed,
        relaunchFailed,
    };

    QString domain;
    int code = 0;
    QString description;
    std::shared_ptr<const UpdateError> underlying;

    static UpdateError update(Code which, const QString &text,
                              const std::optional<UpdateError> &cause = std::nullopt);
    // A transport failure of a load, from its QNetworkReply::NetworkError.
    static UpdateError fromNetwork(int networkError, const QString &text);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A request as the application means it, before any transport sees it.
struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;
    // The longest time without any bytes moving before the load fails.
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
    // The longest the whole load may take, however steadily bytes move
    // (0: no bound): a server that sends a byte now and then never lets the
    // timeout above fire.
    std::chrono::milliseconds deadline{0};
    // Told the number of bytes of the answer received so far, as they come.
    std::function<void(qint64 received)> progress;
    // When set, the answer's body is handed here piece by piece as it
    // arrives instead of being kept in the response's body, so a large
    // answer never sits in memory; returning false ends the load.
    std::function<bool(const QByteArray &piece)> bodySink;
    // The most bytes of body taken (0: no bound): a longer answer ends the
    // load as it passes the bound.
    qint64 maxBodyBytes = 0;

    QByteArray header(const QByteArray &name) const {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// What came back: any status, the body and the headers.
struct HttpResponse {
    std::optional<int> statusCode; // none when the answer was not HTTP
    HttpHeaders headers;
    QByteArray body;
};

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
    // Told the number of bytes of the answer received so far, as they come.
    std::function<void(qint64 received)> progress;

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

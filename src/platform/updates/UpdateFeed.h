#pragma once

#include "platform/updates/UpdateDriver.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <optional>

// The update feed: one JSON object naming the newest release.
//
//   {"version": "1.3.0", "build": 42,
//    "archive": "https://…/quillory-1.3.0.tar.gz", "length": 1234567,
//    "signature": "<base64 of the Ed25519 signature of the archive>",
//    "notes": ["Faster maps", "…"]}
//
// The archive is a tar file (compressed or not) of a complete install
// folder; its address must be https.
struct UpdateFeed {
    QString version;
    quint64 build = 0;
    QUrl archive;
    quint64 length = 0;
    QByteArray signature;
    QStringList notes;

    // Nothing when the text is not a complete, well-formed feed.
    static std::optional<UpdateFeed> parse(const QByteArray &json);
    QByteArray toJson() const;

    // The item as the driver sees it; the notes become an HTML list.
    UpdateItem item() const;
};

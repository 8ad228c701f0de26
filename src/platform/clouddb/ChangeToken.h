#pragma once

#include <QByteArray>

#include <optional>

// Where a reader of a zone's changes stopped: the zone's incarnation and
// the last change number it has seen. Opaque bytes to everyone else.
struct ChangeToken {
    qint64 incarnation = 0;
    qint64 sequence = 0;

    QByteArray toBytes() const;
    // Nothing for bytes that are not a token.
    static std::optional<ChangeToken> fromBytes(const QByteArray &bytes);
};

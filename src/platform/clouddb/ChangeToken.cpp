/*
 * Writes a change token as a fixed prefix and two decimal numbers, and reads back only that form.
 */
#include "platform/clouddb/ChangeToken.h"

#include <QList>

namespace {
const QByteArray prefix("quillory-change-token/1:");
}

QByteArray ChangeToken::toBytes() const {
    return prefix + QByteArray::number(incarnation) + ':' + QByteArray::number(sequence);
}

std::optional<ChangeToken> ChangeToken::fromBytes(const QByteArray &bytes) {
    if (!bytes.startsWith(prefix))
        return std::nullopt;
    const QList<QByteArray> parts = bytes.mid(prefix.size()).split(':');
    if (parts.size() != 2)
        return std::nullopt;
    bool ok1 = false;
    bool ok2 = false;
    // After the prefix, "3:41" gives incarnation 3 and sequence 41. A sequence of 0 is accepted,
    // an incarnation of 0 is not.
    ChangeToken token{parts[0].toLongLong(&ok1), parts[1].toLongLong(&ok2)};
    if (!ok1 || !ok2 || token.incarnation <= 0 || token.sequence < 0)
        return std::nullopt;
    return token;
}

/*
 * Converts record fields to the JSON kept on the server and back. toJson() wraps each value in an
 * object with one member, whose key is the type's tag, and fromJson() picks the type by that tag,
 * so an integer 5 is stored as {"int64": "5"} and comes back as an integer.
 */
#include "platform/clouddb/CloudRecord.h"

#include <QJsonValue>

namespace CloudFields {

namespace {

const QString stringTag = QStringLiteral("string");
const QString intTag = QStringLiteral("int64");
const QString doubleTag = QStringLiteral("double");
const QString dateTag = QStringLiteral("date");
const QString assetTag = QStringLiteral("asset");

QJsonObject tagged(const StoredValue &value) {
    if (const auto *s = std::get_if<QString>(&value))
        return {{stringTag, *s}};
    if (const auto *i = std::get_if<qint64>(&value))
        // As text: a JSON number loses 64-bit integers above 2^53.
        return {{intTag, QString::number(*i)}};
    if (const auto *d = std::get_if<double>(&value))
        return {{doubleTag, *d}};
    if (const auto *t = std::get_if<QDateTime>(&value))
        return {{dateTag, t->toUTC().toString(Qt::ISODateWithMs)}};
    const auto &a = std::get<StoredAsset>(value);
    return {{assetTag, QJsonObject{{QStringLiteral("id"), QString::number(a.id)},
                                   {QStringLiteral("size"), QString::number(a.size)}}}};
}

// Reads the text form that tagged() writes. A plain JSON number gives an empty string here and so
// counts as malformed, as does text outside the 64-bit range.
std::optional<qint64> integer(const QJsonValue &v) {
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<StoredValue> untagged(const QJsonValue &value) {
    const QJsonObject o = value.toObject();
    // Exactly one member is expected; with two, nothing would say which tag counts.
    if (o.size() != 1)
        return std::nullopt;
    const QString tag = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (tag == stringTag && v.isString())
        return StoredValue(v.toString());
    if (tag == intTag) {
        if (const auto n = integer(v))
            return StoredValue(*n);
        return std::nullopt;
    }
    if (tag == doubleTag && v.isDouble())
        return StoredValue(v.toDouble());
    if (tag == dateTag && v.isString()) {
        QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            return std::nullopt;
        return StoredValue(t.toUTC());
    }
    if (tag == assetTag && v.isObject()) {
        const auto id = integer(v.toObject().value(QStringLiteral("id")));
        const auto size = integer(v.toObject().value(QStringLiteral("size")));
        // The size is later compared with the bytes downloaded, so a negative one could never
        // match.
        if (!id || !size || *size < 0)
            return std::nullopt;
        return StoredValue(StoredAsset{*id, *size});
    }
    return std::nullopt;
}

} // namespace

QJsonObject toJson(const QMap<QString, StoredValue> &fields) {
    QJsonObject o;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        o.insert(it.key(), tagged(it.value()));
    return o;
}

std::optional<QMap<QString, StoredValue>> fromJson(const QJsonObject &object) {
    QMap<QString, StoredValue> fields;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto value = untagged(it.value());
        // One malformed value rejects the whole object, so a caller never takes a partly read
        // record for a complete one.
        if (!value)
            return std::nullopt;
        fields.insert(it.key(), *value);
    }
    return fields;
}

} // namespace CloudFields

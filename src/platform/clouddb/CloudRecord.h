#pragma once

#include "platform/clouddb/RecordID.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// A file held by a record. To save one, name a local file; the database
// streams it from there. A record that comes back from the server holds its
// assets in files of a private download folder that lives as long as the
// record (or a copy of it) does.
struct CloudAsset {
    QString fileURL; // a local path
    friend bool operator==(const CloudAsset &, const CloudAsset &) = default;
};

using FieldValue = std::variant<QString, qint64, double, QDateTime, CloudAsset>;

struct CloudRecord {
    RecordID id;
    QString type;
    QMap<QString, FieldValue> fields;
    // The server's version of the record; empty for a record never saved.
    QString changeTag;
    // Keeps downloaded asset files while the record is in use.
    std::shared_ptr<const void> downloads;

    const CloudAsset *asset(const QString &key) const {
        const auto it = fields.constFind(key);
        return it == fields.cend() ? nullptr : std::get_if<CloudAsset>(&*it);
    }
    std::optional<QDateTime> date(const QString &key) const {
        const auto it = fields.constFind(key);
        if (it == fields.cend())
            return std::nullopt;
        if (const auto *d = std::get_if<QDateTime>(&*it))
            return *d;
        return std::nullopt;
    }
};

// How fields are kept on the server: one JSON object, a member per field,
// each value tagged with its type. An asset is kept as its id and size on
// the server; the files themselves travel separately.
namespace CloudFields {

struct StoredAsset {
    qint64 id = 0;
    qint64 size = 0;
};
using StoredValue = std::variant<QString, qint64, double, QDateTime, StoredAsset>;

QJsonObject toJson(const QMap<QString, StoredValue> &fields);
// Nothing when the object is not in the stored form.
std::optional<QMap<QString, StoredValue>> fromJson(const QJsonObject &object);

} // namespace CloudFields

#pragma once

#include "model/Models.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The form in which a document travels to the cloud and the hash by which
// sync tells versions apart. Equal hashes mean the same content everywhere.
namespace CloudForm {

// The document's JSON, compact, with sorted keys and whole-second ISO-8601
// dates; nothing when it cannot be encoded.
std::optional<QByteArray> uploadJSON(const MindMapDocument &document);

// SHA-256 of uploadJSON as 64 lowercase hexadecimal digits; empty when the
// document cannot be encoded.
QString documentHash(const MindMapDocument &document);

// A document's id as the upper-case text that names its record and keys
// the sync state.
QString idText(const QUuid &id);

// The audio name sync uses: the last path component of a stored name, with
// "." and ".." as empty; an empty name stands for no file.
QString safeFileName(const QString &audioFileName);

// Consecutive batches of at most size items, in order.
template <typename T> QList<QList<T>> chunked(const QList<T> &items, qsizetype size) {
    QList<QList<T>> batches;
    for (qsizetype i = 0; i < items.size(); i += size)
        batches.append(items.mid(i, size));
    return batches;
}

} // namespace CloudForm

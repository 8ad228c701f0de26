/*
 * Gives a document one byte form that is both uploaded and hashed, so a hash describes exactly
 * what would be sent.
 */
#include "sync/CloudForm.h"

#include "model/DocumentCoding.h"
#include "platform/files/FileNames.h"

#include <QCryptographicHash>

namespace CloudForm {

std::optional<QByteArray> uploadJSON(const MindMapDocument &document) {
    return DocumentCoding::encode(document, DocumentCoding::Layout::Compact);
}

QString documentHash(const MindMapDocument &document) {
    const auto json = uploadJSON(document);
    if (!json)
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(*json, QCryptographicHash::Sha256).toHex());
}

QString idText(const QUuid &id) {
    return DocumentCoding::uuidText(id);
}

QString safeFileName(const QString &audioFileName) {
    // A stored "a/b.m4a" gives "b.m4a"; a caller can compare the result with its input to learn
    // whether the name was plain.
    return FileNames::lastComponent(audioFileName).value_or(QString());
}

} // namespace CloudForm

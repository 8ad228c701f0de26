/*
 * Reads a whole file and decodes it, reporting the file's own error when it cannot be opened and
 * the decoder's when its content is refused.
 */
#include "DocumentFile.h"

#include "model/DocumentCoding.h"

#include <QFile>

std::optional<MindMapDocument> readDocumentFile(const QString &path, QTextStream &err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << path << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    QString error;
    auto document = DocumentCoding::decodeDocument(file.readAll(), &error);
    if (!document)
        err << path << ": " << error << Qt::endl;
    return document;
}

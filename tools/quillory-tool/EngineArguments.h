#pragma once

#include "DocumentCoding.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The document argument shared by the prompt and generate verbs.
// Reads "--engine claude DOC.json"; on a bad line says why and gives none.
inline std::optional<MindMapDocument> documentArgument(const QStringList &args, const char *verb,
                                                       QTextStream &err) {
    if (args.size() != 3 || args[0] != QLatin1String("--engine")) {
        err << "usage: quillory-tool " << verb << " --engine claude DOC.json" << Qt::endl;
        return std::nullopt;
    }
    if (args[1] != QLatin1String("claude")) {
        err << "engine " << args[1] << ": only claude is available here" << Qt::endl;
        return std::nullopt;
    }
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << args[2] << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    QString error;
    auto document = DocumentCoding::decodeDocument(file.readAll(), &error);
    if (!document)
        err << args[2] << ": " << error << Qt::endl;
    return document;
}

#pragma once

#include "DocumentFile.h"
#include "engines/AIEngine.h"
#include "engines/GeneratedNote.h"
#include "model/CanonicalJson.h"
#include "model/DocumentCoding.h"

#include <QJsonArray>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The arguments shared by the prompt and generate verbs:
// "--engine apple|claude DOC.json".
struct EngineArguments {
    AIEngine engine;
    MindMapDocument document;
};

// On a bad line says why and gives none.
inline std::optional<EngineArguments> engineArguments(const QStringList &args, const char *verb,
                                                      QTextStream &err) {
    const auto engine = args.size() == 3 && args[0] == QLatin1String("--engine")
                            ? aiEngineFromRawValue(args[1])
                            : std::nullopt;
    if (!engine) {
        err << "usage: quillory-tool " << verb << " --engine apple|claude DOC.json" << Qt::endl;
        return std::nullopt;
    }
    auto document = readDocumentFile(args[2], err);
    if (!document)
        return std::nullopt;
    return EngineArguments{*engine, *document};
}

// A note writer's result in the documents' JSON form.
inline QByteArray generatedNoteJson(const GeneratedNote &note) {
    QJsonArray nodes;
    for (const MapNode &node : note.nodes)
        nodes.append(DocumentCoding::toJson(node));
    const QJsonObject o{{QStringLiteral("title"), note.title},
                        {QStringLiteral("note"), DocumentCoding::toJson(note.note)},
                        {QStringLiteral("nodes"), nodes}};
    return CanonicalJson::write(o, CanonicalJson::Layout::Pretty).value_or(QByteArray()) + '\n';
}

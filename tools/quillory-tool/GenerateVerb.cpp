#include "CanonicalJson.h"
#include "ClaudeClient.h"
#include "EngineArguments.h"
#include "Verb.h"

#include <QEventLoop>
#include <QJsonArray>

namespace {

QByteArray noteJson(const GeneratedNote &note) {
    QJsonArray nodes;
    for (const MapNode &node : note.nodes)
        nodes.append(DocumentCoding::toJson(node));
    const QJsonObject o{{QStringLiteral("title"), note.title},
                        {QStringLiteral("note"), DocumentCoding::toJson(note.note)},
                        {QStringLiteral("nodes"), nodes}};
    return CanonicalJson::write(o, CanonicalJson::Layout::Pretty).value_or(QByteArray());
}

int generate(const MindMapDocument &document, QTextStream &out, QTextStream &err) {
    int status = -1;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        try {
            const GeneratedNote note = co_await ClaudeClient::generateNote(document, CancelToken());
            out << QString::fromUtf8(noteJson(note));
            status = 0;
        } catch (const Failure &failure) {
            err << failure.description() << Qt::endl;
            status = 1;
        }
        loop.quit();
    };
    auto task = run();
    if (status < 0)
        loop.exec();
    return status;
}

} // namespace

Verb generateVerb() {
    return {"generate",
            "generate --engine claude DOC.json  write the note and map (key from the keyring)",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const auto document = documentArgument(args, "generate", err);
                if (!document)
                    return 2;
                return generate(*document, out, err);
            }};
}

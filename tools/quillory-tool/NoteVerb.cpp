#include "AppleModelClient.h"
#include "DocumentCoding.h"
#include "Verb.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject toJson(const GeneratedNote &note) {
    QJsonArray nodes;
    for (const MapNode &n : note.nodes)
        nodes.append(DocumentCoding::toJson(n));
    return {{"title", note.title}, {"note", DocumentCoding::toJson(note.note)}, {"nodes", nodes}};
}

void printReadable(const GeneratedNote &n, QTextStream &out) {
    out << "# " << n.title << "\n\n" << n.note.overview << "\n";
    for (const NoteSection &s : n.note.sections) {
        out << "\n## " << s.heading << "\n";
        for (const QString &p : s.points)
            out << "- " << p << "\n";
    }
    if (!n.note.actionItems.isEmpty()) {
        out << "\n## Action items\n";
        for (const QString &a : n.note.actionItems)
            out << "- " << a << "\n";
    }
}

// Runs the on-device writer on document and prints the result.
int generate(const MindMapDocument &document, bool readable, QTextStream &out, QTextStream &err) {
    std::optional<GeneratedNote> note;
    QString failure;
    auto job = [&]() -> QCoro::Task<> {
        try {
            note = co_await AppleModelClient::generateNote(document, CancelToken());
        } catch (const Failure &error) {
            failure = error.description();
        }
    };
    QCoro::waitFor(job());
    if (!note) {
        err << failure << Qt::endl;
        return 1;
    }
    if (readable)
        printReadable(*note, out);
    else
        out << QJsonDocument(toJson(*note)).toJson(QJsonDocument::Indented);
    return 0;
}

std::optional<QByteArray> readFile(const QString &path, QTextStream &err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << path << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

Verb noteVerb() {
    return {"note",
            "note [--json] TRANSCRIPT.txt  write a note from a plain transcript with the on-device "
            "engine",
            [](QStringList args, QTextStream &out, QTextStream &err) {
                const bool json = args.removeAll(QStringLiteral("--json")) > 0;
                if (args.size() != 1) {
                    err << "usage: quillory-tool note [--json] TRANSCRIPT.txt" << Qt::endl;
                    return 2;
                }
                const auto text = readFile(args[0], err);
                if (!text)
                    return 1;
                MindMapDocument document;
                Recording recording;
                recording.transcript = QString::fromUtf8(*text);
                document.recordings = {recording};
                return generate(document, !json, out, err);
            }};
}

Verb generateVerb() {
    return {"generate",
            "generate --engine apple DOC.json  print the GeneratedNote the on-device writer makes "
            "for a document",
            [](QStringList args, QTextStream &out, QTextStream &err) {
                if (args.size() != 3 || args[0] != QLatin1String("--engine") ||
                    args[1] != QLatin1String("apple")) {
                    err << "usage: quillory-tool generate --engine apple DOC.json" << Qt::endl;
                    return 2;
                }
                const auto bytes = readFile(args[2], err);
                if (!bytes)
                    return 1;
                QString error;
                const auto document = DocumentCoding::decodeDocument(*bytes, &error);
                if (!document) {
                    err << args[2] << ": " << error << Qt::endl;
                    return 1;
                }
                return generate(*document, false, out, err);
            }};
}

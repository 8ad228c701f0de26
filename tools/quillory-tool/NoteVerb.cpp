/*
 * Turns a plain transcript file into a note with the on-device engine and prints it, as readable
 * text or as JSON. The transcript is put into a document that exists only in memory, since the
 * generator takes a document, and the verb waits for the result before printing.
 */
#include "EngineArguments.h"
#include "Verb.h"
#include "engines/OnDeviceModelClient.h"
#include "platform/async/RunToEnd.h"

#include <QFile>

namespace {

void printReadable(const GeneratedNote &n, QTextStream &out) {
    out << "# " << n.title << "\n\n" << n.note.overview << "\n";
    for (const NoteSection &s : n.note.sections) {
        out << "\n## " << s.heading << "\n";
        for (const QString &p : s.points)
            out << "- " << p << "\n";
    }
    // The heading is left out when there are no action items, so the text never ends in an empty
    // section.
    if (!n.note.actionItems.isEmpty()) {
        out << "\n## Action items\n";
        for (const QString &a : n.note.actionItems)
            out << "- " << a << "\n";
    }
}

} // namespace

Verb noteVerb() {
    return {"note",
            "note [--json] TRANSCRIPT.txt  write a note from a plain transcript with the on-device "
            "engine",
            [](QStringList args, QTextStream &out, QTextStream &err) {
                // The flag may stand before or after the file name. Removing it first leaves the
                // file as the one argument to count.
                const bool json = args.removeAll(QStringLiteral("--json")) > 0;
                if (args.size() != 1) {
                    err << "usage: quillory-tool note [--json] TRANSCRIPT.txt" << Qt::endl;
                    return 2;
                }
                QFile file(args[0]);
                if (!file.open(QIODevice::ReadOnly)) {
                    err << args[0] << ": " << file.errorString() << Qt::endl;
                    return 1;
                }
                // Just the transcript is filled in; the other fields keep their defaults.
                MindMapDocument document;
                Recording recording;
                recording.transcript = QString::fromUtf8(file.readAll());
                document.recordings = {recording};
                // A Failure from the engine becomes one line on the error output and exit status
                // 1; nothing of the note has been printed by then.
                try {
                    const GeneratedNote note =
                        Async::runToEnd(OnDeviceModelClient::generateNote(document, CancelToken()));
                    if (json)
                        out << QString::fromUtf8(generatedNoteJson(note));
                    else
                        printReadable(note, out);
                    return 0;
                } catch (const Failure &failure) {
                    err << failure.description() << Qt::endl;
                    return 1;
                }
            }};
}

#include "NoteWriter.h"
#include "Verb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Verb noteVerb() {
    return {"note",
            "note TRANSCRIPT.txt  write a note from a plain transcript with the on-device engine",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args.size() != 1) {
                    err << "usage: quillory-tool note TRANSCRIPT.txt" << Qt::endl;
                    return 2;
                }
                QFile file(args[0]);
                if (!file.open(QIODevice::ReadOnly)) {
                    err << args[0] << ": " << file.errorString() << Qt::endl;
                    return 1;
                }
                const WrittenNote n = NoteWriter::write(QString::fromUtf8(file.readAll()));
                out << "# " << n.title << "\n\n" << n.overview << "\n";
                for (const WrittenSection &s : n.sections) {
                    out << "\n## " << s.heading << "\n";
                    for (const QString &p : s.points)
                        out << "- " << p << "\n";
                }
                out << "\n## Action items\n";
                for (const QString &a : n.actionItems)
                    out << "- " << a << "\n";
                return 0;
            }};
}

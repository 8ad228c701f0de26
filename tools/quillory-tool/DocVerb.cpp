/*
 * Decodes a document file and prints it again in the layout the subcommand picks. Both subcommands
 * take the same path, so compact refuses the same files as check. A wrong command line ends with
 * 2, and a file that cannot be read, decoded or encoded ends with 1.
 */
#include "DocumentFile.h"
#include "Verb.h"
#include "model/DocumentCoding.h"

#include <QFile>

namespace {

int decodeAndPrint(const QString &path, DocumentCoding::Layout layout, QTextStream &out,
                   QTextStream &err) {
    const auto document = readDocumentFile(path, err);
    if (!document)
        return 1;
    const auto text = DocumentCoding::encode(*document, layout);
    if (!text) {
        err << path << ": the document cannot be written (a duration is not a finite number)"
            << Qt::endl;
        return 1;
    }
    // The document goes to stdout through a separate QFile, so text still buffered in out has to
    // leave first to keep its place.
    out.flush();
    QFile stdoutFile;
    stdoutFile.open(stdout, QIODevice::WriteOnly);
    stdoutFile.write(*text);
    return 0;
}

} // namespace

Verb docVerb() {
    return {"doc",
            "doc check FILE     decode a document strictly and print its canonical form\n"
            "doc compact FILE   print the document's compact form",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args.size() == 2 && args[0] == QLatin1String("check"))
                    return decodeAndPrint(args[1], DocumentCoding::Layout::Pretty, out, err);
                if (args.size() == 2 && args[0] == QLatin1String("compact"))
                    return decodeAndPrint(args[1], DocumentCoding::Layout::Compact, out, err);
                err << "usage: quillory-tool doc check|compact FILE" << Qt::endl;
                return 2;
            }};
}

#include "Verb.h"
#include "platform/files/DataFolder.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <cstdio>

namespace {

QList<Verb> verbs() {
    return {docVerb(),       storeVerb(),  journalVerb(),  keyVerb(),     outputVerb(),
            tapVerb(),       promptVerb(), generateVerb(), noteVerb(),    transcribeVerb(),
            languagesVerb(), recordVerb(), processVerb(),  addTextVerb(), importVerb(),
            updateVerb(),    layoutVerb(), syncVerb()};
}

void usage(QTextStream &err) {
    err << "usage: quillory-tool [--data-dir DIR] VERB ...\n";
    for (const Verb &verb : verbs())
        err << QString::fromUtf8(verb.usage)
                   .replace(QLatin1Char('\n'), QLatin1String("\n  "))
                   .prepend(QLatin1String("  "))
            << '\n';
    err.flush();
}

// Ends in order while the application object is still there: objects
// handed to deleteLater go, and the pool's work ends, before the object does
// (its post routines then close the network client), so nothing runs into
// the static destructors that follow.
int finished(int status, QTextStream &out, QTextStream &err) {
    out.flush();
    err.flush();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // --data-dir DIR, anywhere on the line, stands for $XDG_DATA_HOME as for the app.
    const qsizetype at = args.indexOf(QStringLiteral("--data-dir"));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            err << "--data-dir needs a folder" << Qt::endl;
            return 2;
        }
        DataFolder::overrideDataHome(args[at + 1]);
        args.remove(at, 2);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));

    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    for (const Verb &verb : verbs()) {
        if (args[0] == QLatin1String(verb.name))
            return finished(verb.run(args.mid(1), out, err), out, err);
    }
    usage(err);
    return 2;
}

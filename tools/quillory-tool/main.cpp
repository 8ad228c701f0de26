#include "DataFolder.h"
#include "Verb.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QList<Verb> verbs() {
    return {docVerb()};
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

} // namespace

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // --data-dir stands for $XDG_DATA_HOME, as for the app.
    if (args.size() >= 2 && args[0] == QLatin1String("--data-dir")) {
        DataFolder::overrideDataHome(args[1]);
        args = args.mid(2);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));

    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    for (const Verb &verb : verbs()) {
        if (args[0] == QLatin1String(verb.name)) {
            const int status = verb.run(args.mid(1), out, err);
            out.flush();
            err.flush();
            return status;
        }
    }
    usage(err);
    return 2;
}

// The reference program of bench_tool_startup: the smallest Qt command-line
// program that does what `quillory-tool store list` does on an empty data
// folder (start Qt, look into the folder, print what it found, end), in a
// program that links Qt Core alone.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const QStringList files =
        QDir(arguments.constLast()).entryList({QStringLiteral("*.json")}, QDir::Files);
    QTextStream out(stdout);
    for (const QString &file : files)
        out << file << Qt::endl;
    return 0;
}

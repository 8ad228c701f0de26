#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of quillory-tool (or of the app) to its end: its exit status (-1
// when it did not end normally or in time) and what it printed.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs program to its end; input is written to its standard input, which
// is then closed.
inline ToolRun runProgram(const QString &program, const QStringList &args,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                          const QByteArray &input = QByteArray()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline ToolRun runTool(const QStringList &args,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                       const QByteArray &input = QByteArray()) {
    return runProgram(QStringLiteral(QUILLORY_TOOL), args, env, input);
}

// The same with "--data-dir dataDir" before args.
inline ToolRun runToolIn(const QString &dataDir, const QStringList &args) {
    return runTool(QStringList{QStringLiteral("--data-dir"), dataDir} + args);
}

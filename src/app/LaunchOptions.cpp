/*
 * Turns the command line into a plain record, without printing or quitting. The outcomes are
 * tested in order (error, help, version, then the options to run with), and the first that applies
 * returns at once with the other fields left empty.
 */
#include "app/LaunchOptions.h"

#include <BuildInfo.h>

#include <QCommandLineParser>
#include <QFileInfo>

LaunchOptions LaunchOptions::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Use DIR in place of $XDG_DATA_HOME."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption screen(QStringLiteral("screen"),
                                    QStringLiteral("Open the screen NAME, with PART shown opened."),
                                    QStringLiteral("NAME[:PART]"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the window as a PNG after the first frame, then quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption finishUpdate(
        QStringLiteral("finish-update"),
        QStringLiteral("Remove DIR, the previous copy an update replaced."), QStringLiteral("DIR"));
    parser.setApplicationDescription(
        QStringLiteral("Turns speech and typed text into a written note and a mind map."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the name and version, then quit."));
    parser.addOptions({version, dataDir, screen, screenshot, finishUpdate});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to import."),
                                 QStringLiteral("[files...]"));

    LaunchOptions options;
    // parse() reports a bad option by returning false, where process() would end the program, so
    // the caller decides what to do with the error text.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // addHelpOption() registers help-all beside the option it returns, so it is asked for by name.
    // Help is tested before version and wins when both are given.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Read before the application object exists, which would otherwise
        // name the program in the usage line.
        const QString program =
            arguments.isEmpty() ? QStringLiteral("quillory") : QFileInfo(arguments[0]).fileName();
        options.help = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        return options;
    }
    if (parser.isSet(version)) {
        options.version = QStringLiteral("Quillory %1 (%2)\n")
                              .arg(QString::fromUtf8(BuildInfo::version),
                                   QString::fromUtf8(BuildInfo::buildNumber));
        return options;
    }
    // An option that was not given reads as an empty string, so the caller cannot tell it from one
    // given an empty value.
    options.dataDir = parser.value(dataDir);
    const QString screenValue = parser.value(screen);
    // Split at the first colon only: "home:menu" gives screen "home" and part "menu", "home:a:b"
    // gives part "a:b", and plain "home" leaves the part empty.
    const qsizetype colon = screenValue.indexOf(QLatin1Char(':'));
    options.screen = colon < 0 ? screenValue : screenValue.left(colon);
    options.screenPart = colon < 0 ? QString() : screenValue.mid(colon + 1);
    options.screenshot = parser.value(screenshot);
    options.files = parser.positionalArguments();
    options.finishUpdate = parser.value(finishUpdate);
    return options;
}

#include "DataFolder.h"
#include "DataFolderLock.h"
#include "FontService.h"
#include "LaunchOptions.h"
#include "WindowGrabber.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuilloryPlugin)

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchOptions options = LaunchOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    // Before anything reads a location.
    if (!options.dataDir.isEmpty())
        DataFolder::overrideDataHome(options.dataDir);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillory"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillory"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));

    // One running copy per data folder; held until the process ends.
    DataFolderLock lock(DataFolder::path());
    if (!lock.tryLock()) {
        std::fprintf(stderr, "%s\n", qPrintable(lock.failureMessage()));
        return 1;
    }
    // Before the store exists, so every view finds its faces.
    FontService::shared().registerFonts();

    QQmlApplicationEngine engine;
    // The module's qmldir lives at qrc:/Quillory; Qt 6.4 does not look there
    // by itself, and without it only the C++ types of the module are found.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("screen"), options.screen},
                                 {QStringLiteral("screenPart"), options.screenPart}});
    engine.load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window && !options.screenshot.isEmpty())
        new WindowGrabber(window, options.screenshot, &app);

    return app.exec();
}

#include "app/LaunchOptions.h"
#include "app/QuilloryApp.h"
#include "app/QuitController.h"
#include "app/WindowGrabber.h"
#include "platform/audio/LibavLoader.h"
#include "platform/files/DataFolder.h"
#include "platform/files/DataFolderLock.h"
#include "platform/files/ReadingHeaps.h"
#include "platform/instance/SingleInstance.h"
#include "platform/session/BusWarmUp.h"
#include "platform/updates/InstallFolder.h"
#include "platform/updates/Relaunch.h"
#include "platform/windowing/DesktopFileDialog.h"
#include "platform/windowing/GraphicsWarmUp.h"
#include "platform/windowing/QmlPluginPreload.h"
#include "store/MindMapStore.h"
#include "ui/theme/FramePacer.h"

#include <BuildInfo.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {

// The files as this launch names them, made absolute: a running copy that
// receives them has another working folder.
QStringList absolutePaths(const QStringList &arguments) {
    QStringList paths;
    for (const QString &argument : arguments) {
        const QUrl url(argument);
        paths.append(url.isLocalFile() ? url.toLocalFile()
                                       : QFileInfo(argument).absoluteFilePath());
    }
    return paths;
}

// Hands the files to the copy that runs on this data folder, when there is
// one; waits up to a few seconds for a copy that is still starting up.
bool handedToRunningCopy(const SingleInstance &instance, const QStringList &files,
                         bool keepTrying) {
    for (int attempt = 0;; ++attempt) {
        if (instance.forward(files) == SingleInstance::Handoff::Delivered)
            return true;
        if (!keepTrying || attempt >= 50)
            return false;
        QThread::msleep(100);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchOptions options = LaunchOptions::parse(arguments);
    if (!options.help.isEmpty() || !options.version.isEmpty()) {
        std::fputs(qPrintable(options.help + options.version), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    // Before anything reads a location.
    if (!options.dataDir.isEmpty())
        DataFolder::overrideDataHome(options.dataDir);

    // The desktop's file dialog comes with a platform theme, which Qt reads
    // when the application object is made.
    DesktopFileDialog::choosePlatformTheme();

    // A heap starts with 4 MiB ready, and the main one grows 4 MiB at a
    // time, rather than a page at a time: each step is a system call that
    // holds up every other thread's page faults. (The threads that read the
    // documents get heaps ready in full.) Before any other thread runs.
    ReadingHeaps::useProcessPad();

    // One running copy per data folder: a later launch hands its files to
    // the copy that runs and ends. The lock, held until the process ends, is
    // tried before Qt starts: holding it, this copy reads its documents while
    // Qt starts, since no other copy can be writing them.
    DataFolderLock lock(DataFolder::path());
    const bool lockedFirst = lock.tryLock();
    if (lockedFirst)
        MindMapStore::startReadingShared();

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillory"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillory"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildInfo::bundleIdentifier));

    const QStringList files = absolutePaths(options.files);
    SingleInstance instance(DataFolder::path());
    if (!lockedFirst) {
        if (handedToRunningCopy(instance, files, false))
            return 0;
        if (!lock.tryLock()) {
            // The copy holding the folder may not listen yet.
            if (handedToRunningCopy(instance, files, true))
                return 0;
            std::fprintf(stderr, "%s\n", qPrintable(lock.failureMessage()));
            return 1;
        }
    }
    instance.listen();
    // The desktop's buses connect while the window's QML loads: the window
    // would otherwise wait for the session bus while it is being made.
    const BusWarmUp busWarmUp;
    // The graphics driver loads on a thread of its own while the window's
    // QML loads. Opening a library, or making a thread, waits while it
    // loads, so the QML engine (with its loader thread) and the plugins of
    // the window's modules come first.
    const QmlPluginPreload qmlPlugins(QuilloryApp::firstWindowQmlModules());
    QQmlApplicationEngine engine;
    // The module's qmldir lives at qrc:/Quillory; Qt 6.4 does not look there
    // by itself, and without it only the C++ types of the module are found.
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::optional<GraphicsWarmUp> graphicsWarmUp;
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL)
        graphicsWarmUp.emplace();
    // Started by an update: the previous copy can go now that this one runs.
    if (!options.finishUpdate.isEmpty())
        InstallFolder::running().finishUpdate(options.finishUpdate);
    // Settings migration and fonts; then the window's QML is compiled, not
    // yet made, while other threads still read the documents; then the
    // store, which waits for them, before any view exists. The component
    // keeps the compiled file for the engine's load.
    QuilloryApp::prepareViews();
    const QUrl mainView(QStringLiteral("qrc:/Quillory/app/Main.qml"));
    const QQmlComponent loadedView(&engine, mainView);
    QuilloryApp::openStore();

    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("screen"), options.screen},
                                 {QStringLiteral("screenPart"), options.screenPart}});
    engine.load(mainView);
    if (engine.rootObjects().isEmpty())
        return 1;

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window)
        FramePacer::pace(window);
    if (window && !options.screenshot.isEmpty()) {
        // --screen about is a picture of the About window.
        auto *about = window->property("aboutWindow").value<QQuickWindow *>();
        const bool ofAbout = options.screen == QLatin1String("about") && about;
        new WindowGrabber(ofAbout ? about : window, options.screenshot, &app);
    }

    MindMapStore &store = MindMapStore::shared();
    // Opened files go into one new document each time they are handed over.
    auto openFiles = [&store](const QStringList &paths) {
        if (!paths.isEmpty())
            store.imports()->importFiles(paths);
    };
    QObject::connect(&instance, &SingleInstance::filesReceived, &app, openFiles);
    // A later launch, with files or without, means the user is looking for
    // this window.
    if (window)
        QObject::connect(&instance, &SingleInstance::filesReceived, window,
                         [window] { QuilloryApp::bringToFront(window); });
    openFiles(files);
    // FFmpeg opens on a pool thread a little after the first frame, which
    // does not wait for it, so that a recording or import started later
    // finds it open (one started sooner opens it itself).
    if (window)
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [&app] { QTimer::singleShot(2000, &app, [] { Libav::loadInBackground(); }); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));

    QuitController quit(store);
    quit.watchTerminationSignals();
    quit.watchShutdown(DesktopBuses::standard());
    quit.watchApplication(window);

    // An installed update quits through the same road and starts the new
    // copy once this one has ended.
    QObject::connect(&Relaunch::shared(), &Relaunch::requested, &quit,
                     &QuitController::requestQuit);

    const int status = app.exec();
    Relaunch::shared().runPending();
    return status;
}

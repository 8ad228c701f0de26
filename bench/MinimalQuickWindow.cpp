// The reference window of bench_startup: one Text and one TextInput in a Qt
// Quick window, in a program that links Qt alone, as the smallest Qt Quick
// program would. It shows, saves a picture of its first frame to the file
// named last on its command line, as the application's --screenshot does
// (the file is made as the frame is presented), and ends.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const QString picture = arguments.constLast();
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { width: 1100; height: 720; visible: true\n"
                    "  Text { text: \"Minimal\" }\n"
                    "  TextInput { y: 40; width: 200; text: \"typed\" } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // The file is made as the first frame is presented, on the thread that
    // presents it, as the application's --screenshot does: it marks the
    // first frame. The picture is taken on the GUI thread afterwards.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            QFile(picture).open(QIODevice::WriteOnly | QIODevice::Truncate);
            QMetaObject::invokeMethod(
                &app,
                [&] {
                    QFile file(picture);
                    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                    window->grabWindow().save(&file, "PNG");
                    QCoreApplication::exit(ok ? 0 : 1);
                },
                Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    return app.exec();
}

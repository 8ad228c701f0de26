// The reference window of bench_startup: one Text and one TextInput in a Qt
// Quick window, in a program that links Qt alone, as the smallest Qt Quick
// program would. It shows, saves a picture of its first frame to the file
// named last on its command line, as the application's --screenshot does
// (the file is made first), and ends.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <utility>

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
    bool done = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        QTimer::singleShot(0, &app, [&] {
            if (std::exchange(done, true))
                return;
            // Made before the picture is taken, as the application's
            // --screenshot does: the file marks the first frame.
            QFile file(picture);
            const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            window->grabWindow().save(&file, "PNG");
            QCoreApplication::exit(ok ? 0 : 1);
        });
    });
    return app.exec();
}

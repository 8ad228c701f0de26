#include "app/WindowGrabber.h"

#include "app/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQuickWindow>

WindowGrabber::WindowGrabber(QQuickWindow *window, const QString &file, QObject *parent)
    : QObject(parent), m_window(window), m_file(file) {
    // A launch's start-up is timed by the file's appearance, so it is made
    // on the thread that presents the frame, as soon as the first one is
    // out. On the GUI thread it would wait for what comes next there (the
    // views' items beyond the edge, the window manager's second exposure),
    // some 20 ms with a full library. The picture is taken on the GUI
    // thread: grabbing inside the frame callback would re-enter the
    // renderer.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            QFile(m_file).open(QIODevice::WriteOnly | QIODevice::Truncate);
            QMetaObject::invokeMethod(this, &WindowGrabber::grab, Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

void WindowGrabber::grab() {
    QFile file(m_file);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QImage image = ok ? m_window->grabWindow() : QImage();
    ok = ok && !image.isNull() && image.save(&file, "PNG");
    if (!ok)
        file.remove();
    if (!ok)
        qCWarning(appLog, "Could not save a screenshot to %s", qPrintable(m_file));
    QCoreApplication::exit(ok ? 0 : 1);
}

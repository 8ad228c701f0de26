#include "app/WindowGrabber.h"

#include "app/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

WindowGrabber::WindowGrabber(QQuickWindow *window, const QString &file, QObject *parent)
    : QObject(parent), m_window(window), m_file(file) {
    connect(window, &QQuickWindow::frameSwapped, this, [this] {
        // Grabbing inside the frame callback would re-enter the renderer.
        QTimer::singleShot(0, this, &WindowGrabber::grab);
    });
}

void WindowGrabber::grab() {
    if (m_done)
        return;
    m_done = true;
    // The file is made before the picture is taken, so that it appears
    // when the first frame is out rather than after the frame is drawn a
    // second time for the picture: a launch's start-up is timed by it.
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

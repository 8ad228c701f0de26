#include "app/WindowGrabber.h"

#include "app/Logging.h"

#include <QCoreApplication>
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
    const QImage image = m_window->grabWindow();
    const bool ok = !image.isNull() && image.save(m_file, "PNG");
    if (!ok)
        qCWarning(appLog, "Could not save a screenshot to %s", qPrintable(m_file));
    QCoreApplication::exit(ok ? 0 : 1);
}

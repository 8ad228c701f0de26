#pragma once

#include <QObject>
#include <QString>

class QQuickWindow;

// Saves a window as a PNG once it has drawn its first frame, then ends the
// application with 0 on success and 1 on failure.
class WindowGrabber : public QObject {
    Q_OBJECT
public:
    WindowGrabber(QQuickWindow *window, const QString &file, QObject *parent = nullptr);

private:
    void grab();
    QQuickWindow *m_window;
    QString m_file;
};

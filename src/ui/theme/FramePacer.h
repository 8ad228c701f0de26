#pragma once

#include <QObject>

#include <atomic>
#include <chrono>

class QQuickWindow;
class QScreen;

// Holds a window's frames to its screen's refresh rate where presenting a
// frame does not wait for the display, as with software rendering. Qt
// Quick's render loop counts on that wait: without it, it draws as fast as
// it can while anything moves (about 200 frames a second, several cores
// busy for a spinner), and its animations, which advance by one refresh
// interval a frame, run that many times too fast. Where presenting does
// wait, frames are already that far apart and the pacer never waits.
class FramePacer : public QObject {
    Q_OBJECT

public:
    // Paces the window for as long as it lives.
    static void pace(QQuickWindow *window);

private:
    explicit FramePacer(QQuickWindow *window);
    void followScreen(QScreen *screen);
    // On the render thread, once a frame is presented.
    void framePresented();

    std::atomic<std::chrono::nanoseconds::rep> m_interval;
    std::chrono::steady_clock::time_point m_lastFrame;
    // Frames in a row that came well inside the interval.
    int m_hurriedFrames = 0;
};

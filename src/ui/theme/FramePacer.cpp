#include "ui/theme/FramePacer.h"

#include <QQuickWindow>
#include <QScreen>

#include <thread>

namespace {

std::chrono::nanoseconds refreshInterval(const QScreen *screen) {
    // Some platforms report no rate, or a bogus one.
    const qreal rate = screen ? screen->refreshRate() : 0;
    return std::chrono::nanoseconds(qint64(1e9 / (rate >= 1 ? rate : 60)));
}

} // namespace

void FramePacer::pace(QQuickWindow *window) {
    new FramePacer(window);
}

FramePacer::FramePacer(QQuickWindow *window)
    : QObject(window), m_interval(refreshInterval(window->screen()).count()) {
    connect(window, &QWindow::screenChanged, this, &FramePacer::followScreen);
    connect(window, &QQuickWindow::frameSwapped, this, &FramePacer::framePresented,
            Qt::DirectConnection);
}

void FramePacer::followScreen(QScreen *screen) {
    m_interval = refreshInterval(screen).count();
}

void FramePacer::framePresented() {
    using namespace std::chrono;
    const nanoseconds interval(m_interval.load());
    const steady_clock::time_point now = steady_clock::now();
    const nanoseconds since = now - m_lastFrame;
    // A frame well inside the interval was not held back by the display.
    // Those just short of it were, with some jitter, and waiting on them
    // would miss the display's next refresh. The first two in a row go
    // unheld: a frame or two that follow one another (as the first frames
    // of a window, or a change made right after a frame) would only keep
    // the GUI thread waiting for the next.
    m_hurriedFrames = since < interval * 3 / 4 ? m_hurriedFrames + 1 : 0;
    if (m_hurriedFrames > 2) {
        std::this_thread::sleep_for(interval - since);
        m_lastFrame = steady_clock::now();
    } else {
        m_lastFrame = now;
    }
}

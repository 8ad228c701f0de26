#pragma once

// Waiting for a Qt Quick window's frames, for the benchmarks that time them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>

// Runs the event loop until the window has presented a frame synchronised
// after the call, and gives the time from `since` until it was presented.
// The frame is timed on the render thread as it is presented: timed when
// this thread took the signal, a frame followed by another (a card lifting
// under the pointer starts an animation) was counted as long as the render
// thread took for both, since this thread then waits in the second frame's
// synchronisation before it takes the first one's signal. A frame already
// under way at the call, synchronised before it, does not count. A frame
// that never comes ends the wait after 5 s instead of stalling the run.
inline double waitForFrame(QQuickWindow *window, const QElapsedTimer &since) {
    struct Wait {
        std::atomic<bool> synchronised{false};
        std::atomic<qint64> presentedNs{-1};
        QEventLoop *loop = nullptr; // read and cleared on this thread only
    };
    auto state = std::make_shared<Wait>();
    // A loop that sleeps until the frame or the deadline: the process's CPU
    // time then counts the application's work, not this benchmark's own
    // polling (processEvents with a time limit never sleeps).
    QEventLoop loop;
    state->loop = &loop;
    const auto synchronised = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [state] { state->synchronised = true; },
        Qt::DirectConnection);
    const auto presented = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state, since] {
            if (!state->synchronised || state->presentedNs >= 0)
                return;
            state->presentedNs = since.nsecsElapsed();
            QMetaObject::invokeMethod(
                qApp,
                [state] {
                    if (state->loop)
                        state->loop->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    state->loop = nullptr;
    QObject::disconnect(synchronised);
    QObject::disconnect(presented);
    if (state->presentedNs < 0) {
        std::fprintf(stderr, "no frame within 5 s\n");
        return since.nsecsElapsed() / 1e6;
    }
    return state->presentedNs / 1e6;
}

// Asks the window for a frame and waits for it: the milliseconds until it
// was presented.
inline double nextFrame(QQuickWindow *window) {
    QElapsedTimer timer;
    timer.start();
    window->update();
    return waitForFrame(window, timer);
}

#pragma once

#include "platform/session/DesktopBuses.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <memory>

class MindMapStore;
class ShutdownWatcher;
class TerminationSignals;

// The one road out of the program. The quit command, closing the main
// window, SIGTERM and SIGINT, and logind announcing a shutdown all end in
// requestQuit(). With no recording under way the program quits at once;
// with one, the store finishes and files it first, and only then does the
// program quit. Further requests meanwhile wait for that same filing.
//
// Main thread only.
class QuitController : public QObject {
    Q_OBJECT
public:
    // quit ends the program once allowed; QCoreApplication::exit(0) when
    // not given.
    explicit QuitController(MindMapStore &store, std::function<void()> quit = {},
                            QObject *parent = nullptr);
    ~QuitController() override;

    void requestQuit();
    // A request is waiting for the recording to be filed.
    bool isFinishing() const { return m_finishing; }

    // Routes SIGTERM and SIGINT to requestQuit.
    void watchTerminationSignals();
    // Routes logind's shutdown announcement to requestQuit, and holds a
    // delay inhibitor while the store has an active recording so that the
    // announcement comes in time to file it.
    void watchShutdown(const DesktopBuses &buses);
    // Routes the application's own quit (Qt.quit() from the quit command,
    // a quit the platform asks for) and the closing of window to
    // requestQuit. The window is any object that receives its close events.
    void watchApplication(QObject *window);

signals:
    // The program is about to quit (the quit function is being called).
    void quitting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> finishThenQuit();
    void quitNow();
    void updateShutdownDelay();

    MindMapStore &m_store;
    std::function<void()> m_quit;
    bool m_finishing = false;
    bool m_quitting = false;
    std::unique_ptr<TerminationSignals> m_signals;
    std::unique_ptr<ShutdownWatcher> m_shutdown;
    QPointer<QObject> m_window;
};

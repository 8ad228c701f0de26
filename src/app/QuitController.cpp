#include "app/QuitController.h"

#include "platform/session/ShutdownWatcher.h"
#include "platform/session/TerminationSignals.h"
#include "store/MindMapStore.h"

#include <QCoreApplication>
#include <QEvent>

QuitController::QuitController(MindMapStore &store, std::function<void()> quit, QObject *parent)
    : QObject(parent), m_store(store), m_quit(std::move(quit)) {
    if (!m_quit) {
        // exit() rather than quit(): it ends the loop without sending the
        // Quit event, which would come back here, and without asking the
        // windows to close.
        m_quit = [] { QCoreApplication::exit(0); };
    }
}

QuitController::~QuitController() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void QuitController::requestQuit() {
    // The filing under way quits when it has ended; cutting it short would
    // lose the recording it is saving.
    if (m_finishing || m_quitting)
        return;
    if (!m_store.recordings()->activeRecording() && !m_store.isStoringBatches()) {
        quitNow();
        return;
    }
    m_finishing = true;
    // Runs on by itself; it quits at its end.
    finishThenQuit();
}

QCoro::Task<> QuitController::finishThenQuit() {
    const QPointer<QuitController> self(this);
    if (m_store.recordings()->activeRecording()) {
        auto finishing = m_store.recordings()->finishRecording();
        co_await std::move(finishing);
        if (!self)
            co_return;
    }
    // Changes of many documents still being written are finished too: a
    // press is never lost to a quit.
    auto storing = m_store.batchesSettled();
    co_await std::move(storing);
    if (!self)
        co_return;
    m_finishing = false;
    quitNow();
}

void QuitController::quitNow() {
    m_quitting = true;
    // Once the recording is filed the shutdown need not wait for us.
    if (m_shutdown)
        m_shutdown->setDelaying(false);
    emit quitting();
    m_quit();
}

void QuitController::watchTerminationSignals() {
    if (m_signals)
        return;
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::received, this, &QuitController::requestQuit);
}

void QuitController::watchShutdown(const DesktopBuses &buses) {
    if (m_shutdown)
        return;
    m_shutdown = std::make_unique<ShutdownWatcher>(buses);
    connect(m_shutdown.get(), &ShutdownWatcher::shutdownStarting, this,
            &QuitController::requestQuit);
    connect(m_store.recordings(), &RecordingIntake::activeRecordingChanged, this,
            &QuitController::updateShutdownDelay);
    updateShutdownDelay();
}

void QuitController::updateShutdownDelay() {
    // While filing, the recording is no longer active but the delay must
    // hold until the filing has ended.
    if (m_shutdown && !m_quitting)
        m_shutdown->setDelaying(m_store.recordings()->activeRecording().has_value() || m_finishing);
}

void QuitController::watchApplication(QObject *window) {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool QuitController::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        requestQuit();
        return true;
    }
    if (event->type() == QEvent::Close && watched == m_window) {
        // The window stays until the program quits.
        event->ignore();
        requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

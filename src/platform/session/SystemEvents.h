#pragma once

#include "platform/session/DesktopBuses.h"
#include "platform/session/SystemEvent.h"

#include <QObject>

#include <memory>

// The one road by which platform events reach a recording. start() begins
// listening and stop() ends it; between them each event is emitted as
// occurred() on the main thread. report() emits one directly: the recorder
// routes its own stream's failure through it, and tests inject events with
// it. This base class listens to nothing; live() listens to the desktop.
class SystemEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() {}
    virtual void stop() {}
    void report(SystemEvent event) { emit occurred(event); }

    // Listens on D-Bus (logind's PrepareForSleep, the session's Lock and
    // Active, the screen saver's ActiveChanged) and on the sound server
    // (default input and output, the default output's active port). A
    // service that is missing is passed over without a word.
    static std::unique_ptr<SystemEvents> live(const DesktopBuses &buses = DesktopBuses::standard());

signals:
    void occurred(SystemEvent event);
};

#include "platform/session/ShutdownWatcher.h"

#include "platform/session/DesktopCall.h"

#include <QDBusUnixFileDescriptor>

using DesktopCall::login1;
using DesktopCall::managerInterface;
using DesktopCall::managerPath;

// One request for the inhibitor; logind holds it while the descriptor is open.
struct ShutdownWatcher::Inhibitor {
    bool released = false;
    QDBusUnixFileDescriptor fd;
};

ShutdownWatcher::ShutdownWatcher(DesktopBuses buses, QObject *parent)
    : QObject(parent), m_buses(std::move(buses)) {
    m_buses.system.connect(login1, managerPath, managerInterface,
                           QStringLiteral("PrepareForShutdown"), this,
                           SLOT(onPrepareForShutdown(bool)));
}

ShutdownWatcher::~ShutdownWatcher() {
    setDelaying(false);
    m_buses.system.disconnect(login1, managerPath, managerInterface,
                              QStringLiteral("PrepareForShutdown"), this,
                              SLOT(onPrepareForShutdown(bool)));
}

bool ShutdownWatcher::isDelaying() const {
    return m_inhibitor != nullptr;
}

void ShutdownWatcher::setDelaying(bool delaying) {
    if (delaying == isDelaying())
        return;
    if (!delaying) {
        m_inhibitor->released = true;
        m_inhibitor->fd = QDBusUnixFileDescriptor(); // closing it ends the inhibitor
        m_inhibitor.reset();
        return;
    }
    m_inhibitor = std::make_shared<Inhibitor>();
    QDBusMessage inhibit = QDBusMessage::createMethodCall(login1, managerPath, managerInterface,
                                                          QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("shutdown") << QStringLiteral("Quillory")
            << QStringLiteral("Saving the recording") << QStringLiteral("delay");
    // The request lives on in the handler, so a late grant finds it released.
    const std::shared_ptr<Inhibitor> request = m_inhibitor;
    DesktopCall::whenAnswered<QDBusUnixFileDescriptor>(
        m_buses.system, inhibit, this, [request](const QDBusUnixFileDescriptor &fd) {
            if (!request->released)
                request->fd = fd;
        });
}

void ShutdownWatcher::onPrepareForShutdown(bool starting) {
    // false: a shutdown that was announced has been called off.
    if (starting)
        emit shutdownStarting();
}

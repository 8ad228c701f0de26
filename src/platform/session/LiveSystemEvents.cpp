/*
 * Turns signals from logind, the screen saver and the sound server into report() calls. start()
 * subscribes to the signals with fixed addresses at once, while the session's own follow only when
 * logind has answered findSession() with a path for watchSession(). The slots and the answer
 * handlers check m_running, so what is delivered after stop() is ignored. stop() also replaces
 * m_generation, which tells answers from an earlier run apart from those of the present one.
 */
#include "platform/session/LiveSystemEvents.h"

#include "platform/pulse/PulseDeviceWatcher.h"
#include "platform/session/DesktopCall.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QPointer>

namespace {

using DesktopCall::login1;
using DesktopCall::managerInterface;
using DesktopCall::managerPath;

const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The freedesktop name, and GNOME's own, which sends the same signal.
const QStringList screenSaverInterfaces = {QStringLiteral("org.freedesktop.ScreenSaver"),
                                           QStringLiteral("org.gnome.ScreenSaver")};

} // namespace

// The caller owns the object, which listens to nothing until its start() is called.
std::unique_ptr<SystemEvents> SystemEvents::live(const DesktopBuses &buses) {
    return std::make_unique<LiveSystemEvents>(buses);
}

LiveSystemEvents::LiveSystemEvents(DesktopBuses buses, QObject *parent)
    : SystemEvents(parent), m_buses(std::move(buses)) {}

LiveSystemEvents::~LiveSystemEvents() {
    stop();
}

void LiveSystemEvents::start() {
    if (m_running)
        return;
    // Set before any call goes out, because the slots and answer handlers drop what reaches them
    // while it is false.
    m_running = true;
    // Each connect fails quietly when the bus is not there.
    m_buses.system.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"),
                           this, SLOT(onPrepareForSleep(bool)));
    // The empty service and path match any sender, so the interface alone selects the signal. A
    // desktop that sends it under both names gets displaySleep reported twice.
    for (const QString &interface : screenSaverInterfaces)
        m_buses.session.connect(QString(), QString(), interface, QStringLiteral("ActiveChanged"),
                                this, SLOT(onScreenSaverActive(bool)));
    findSession();

    m_devices = std::make_unique<PulseDeviceWatcher>();
    connect(m_devices.get(), &PulseDeviceWatcher::defaultSourceChanged, this,
            [this] { report(SystemEvent::inputChanged); });
    connect(m_devices.get(), &PulseDeviceWatcher::defaultSinkChanged, this,
            [this] { report(SystemEvent::outputChanged); });
    connect(m_devices.get(), &PulseDeviceWatcher::defaultSinkPortChanged, this,
            [this] { report(SystemEvent::outputPortChanged); });
    // A result that tests true means failure here.
    if (m_devices->start())
        m_devices.reset(); // no sound server: nothing to follow
}

void LiveSystemEvents::stop() {
    if (!m_running)
        return;
    m_running = false;
    // Drops the only strong reference, so the weak copies in pending answers expire. m_running
    // alone would not do: after stop() and a new start() it is true again, and an old GetSession
    // answer would subscribe to the session a second time.
    m_generation = std::make_shared<int>(0);
    m_buses.system.disconnect(login1, managerPath, managerInterface,
                              QStringLiteral("PrepareForSleep"), this,
                              SLOT(onPrepareForSleep(bool)));
    for (const QString &interface : screenSaverInterfaces)
        m_buses.session.disconnect(QString(), QString(), interface, QStringLiteral("ActiveChanged"),
                                   this, SLOT(onScreenSaverActive(bool)));
    // The path is empty until logind has answered, and then there are no session signals to
    // disconnect. Clearing it lets the next start() begin without a session.
    if (!m_sessionPath.isEmpty()) {
        m_buses.system.disconnect(login1, m_sessionPath, sessionInterface, QStringLiteral("Lock"),
                                  this, SLOT(onSessionLock()));
        m_buses.system.disconnect(login1, m_sessionPath, propertiesInterface,
                                  QStringLiteral("PropertiesChanged"), this,
                                  SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
        m_sessionPath.clear();
    }
    m_devices.reset();
}

void LiveSystemEvents::findSession() {
    // The session this process belongs to: the one named by the login, or
    // logind's own pick for the caller.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
    QDBusMessage call = QDBusMessage::createMethodCall(login1, managerPath, managerInterface,
                                                       QStringLiteral("GetSession"));
    call << id;
    DesktopCall::whenAnswered<QDBusObjectPath>(
        m_buses.system, call, this,
        [this, generation = std::weak_ptr<int>(m_generation)](const QDBusObjectPath &session) {
            if (!generation.expired() && m_running)
                watchSession(session.path());
        });
}

void LiveSystemEvents::watchSession(const QString &path) {
    m_sessionPath = path;
    m_buses.system.connect(login1, path, sessionInterface, QStringLiteral("Lock"), this,
                           SLOT(onSessionLock()));
    m_buses.system.connect(login1, path, propertiesInterface, QStringLiteral("PropertiesChanged"),
                           this, SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
}

// Fetches the value when a change notice named Active without carrying it. Needs m_sessionPath,
// which is set by the time such a notice can arrive.
void LiveSystemEvents::askSessionActive() {
    QDBusMessage call = QDBusMessage::createMethodCall(login1, m_sessionPath, propertiesInterface,
                                                       QStringLiteral("Get"));
    call << sessionInterface << QStringLiteral("Active");
    DesktopCall::whenAnswered<QDBusVariant>(
        m_buses.system, call, this,
        [this, generation = std::weak_ptr<int>(m_generation)](const QDBusVariant &active) {
            if (!generation.expired() && m_running && !active.variant().toBool())
                report(SystemEvent::sessionInactive);
        });
}

// logind sends true before the suspend and false after waking; only the first is reported.
void LiveSystemEvents::onPrepareForSleep(bool starting) {
    if (m_running && starting)
        report(SystemEvent::willSleep);
}

void LiveSystemEvents::onScreenSaverActive(bool active) {
    if (m_running && active)
        report(SystemEvent::displaySleep);
}

void LiveSystemEvents::onSessionLock() {
    if (m_running)
        report(SystemEvent::screenLocked);
}

void LiveSystemEvents::onSessionProperties(const QString &interface, const QVariantMap &changed,
                                           const QStringList &invalidated) {
    // PropertiesChanged covers every interface of the object and names the one concerned in its
    // first argument.
    if (!m_running || interface != sessionInterface)
        return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    // With Active in changed, the new value is at hand: false reports sessionInactive, true
    // reports nothing. With Active only in invalidated, the value has to be asked for.
    if (active != changed.constEnd()) {
        if (!active->toBool())
            report(SystemEvent::sessionInactive);
    } else if (invalidated.contains(QStringLiteral("Active"))) {
        askSessionActive();
    }
}

#include "platform/session/KeepAwake.h"

#include "platform/session/DesktopCall.h"

#include <QCoreApplication>
#include <QDBusUnixFileDescriptor>

#include <optional>

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString who = QStringLiteral("Quillory");

} // namespace

struct KeepAwake::State {
    DesktopBuses buses;
    bool released = false;
    std::optional<uint> cookie;        // the screen saver's inhibition
    QDBusUnixFileDescriptor inhibitor; // logind's: held until closed

    void releaseCookie() {
        if (!cookie)
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(
            screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("UnInhibit"));
        call << *cookie;
        buses.session.asyncCall(call, DesktopCall::timeoutMs);
        cookie.reset();
    }
};

std::unique_ptr<KeepAwake> KeepAwake::begin(const DesktopBuses &buses, const QString &reason) {
    std::unique_ptr<KeepAwake> awake(new KeepAwake);
    awake->m_state = std::make_shared<State>(State{buses});

    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        screenSaverService, screenSaverPath, screenSaverService, QStringLiteral("Inhibit"));
    inhibit << who << reason;
    // The state lives on in the answer's handler until the answer came,
    // so a grant that arrives after release is undone at once.
    const std::shared_ptr<State> state = awake->m_state;
    DesktopCall::whenAnswered<uint>(buses.session, inhibit, QCoreApplication::instance(),
                                    [state](uint cookie) {
                                        state->cookie = cookie;
                                        if (state->released)
                                            state->releaseCookie();
                                    });

    // "idle" keeps logind from acting on idleness (suspending, locking);
    // sleeping on demand stays possible and pauses the recording.
    QDBusMessage block =
        QDBusMessage::createMethodCall(DesktopCall::login1, DesktopCall::managerPath,
                                       DesktopCall::managerInterface, QStringLiteral("Inhibit"));
    block << QStringLiteral("idle") << who << reason << QStringLiteral("block");
    DesktopCall::whenAnswered<QDBusUnixFileDescriptor>(buses.system, block,
                                                       QCoreApplication::instance(),
                                                       [state](const QDBusUnixFileDescriptor &fd) {
                                                           if (!state->released)
                                                               state->inhibitor = fd;
                                                       });
    return awake;
}

KeepAwake::~KeepAwake() {
    m_state->released = true;
    m_state->releaseCookie();
    m_state->inhibitor = QDBusUnixFileDescriptor(); // closing it ends the inhibitor
}

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QString>

// Asynchronous calls to the desktop's services, and the names of logind's
// manager that several watchers call.
namespace DesktopCall {

inline const QString login1 = QStringLiteral("org.freedesktop.login1");
inline const QString managerPath = QStringLiteral("/org/freedesktop/login1");
inline const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// The answers only refine or add to what signals tell, so a service that is
// slow to answer is not waited for long.
inline constexpr int timeoutMs = 5000;

// Sends call on bus and hands the answer's value to handle, unless the call
// failed. The answer is dropped when context goes first.
template <typename Reply, typename Handle>
void whenAnswered(const QDBusConnection &bus, const QDBusMessage &call, QObject *context,
                  Handle handle) {
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, handle = std::move(handle)] {
                         watcher->deleteLater();
                         const QDBusPendingReply<Reply> reply = *watcher;
                         if (!reply.isError())
                             handle(reply.value());
                     });
}

} // namespace DesktopCall

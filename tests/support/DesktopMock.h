/*
 * Starts a bus daemon and two mock services as child processes, then drives them through one named
 * connection held in m_bus. start() comes first, because nearly every other method dereferences
 * m_bus, which is null until the daemon has printed its address. The setup calls, emitSignal() and
 * the call counter go through the mocks' control interface, while setSessionActive() and
 * inhibitors() use the same D-Bus interfaces a real client would. Calls block until a reply or an
 * error arrives, and failures come back as return values, not as test failures.
 */
#pragma once

#include "platform/session/DesktopBuses.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QTest>

#include <memory>

// A private D-Bus on which python3-dbusmock plays logind (with one active
// session "c1", which this process is told is its own through
// XDG_SESSION_ID) and the freedesktop screen saver. The test passes
// buses() to the code under test as both its system and its session bus,
// so neither real bus is touched. Every process is stopped by the fixture.
class DesktopMock {
public:
    static inline const QString login1 = QStringLiteral("org.freedesktop.login1");
    static inline const QString managerPath = QStringLiteral("/org/freedesktop/login1");
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
    static inline const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

    ~DesktopMock() {
        // Drops the name from Qt's table of connections before the daemon goes away. The mocks are
        // then stopped before the bus they are connected to.
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-mock"));
        for (QProcess *p : {&m_screenSaver, &m_logind, &m_daemon}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                // kill() only sends the signal. Waiting lets the process end before its QProcess
                // member is destroyed, which would otherwise happen while it still runs.
                p->waitForFinished();
            }
        }
    }

    // Starts everything; on failure says why in *error.
    bool start(QString *error) {
        // --nofork keeps the daemon as this direct child, so killing m_daemon ends the bus. With
        // tmpdir the daemon picks its own socket name under /tmp, so the real address is known
        // only from the line that --print-address=1 writes to standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:tmpdir=/tmp")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000)) {
            *error = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        // A QDBusConnection has no default constructor, hence the pointer. The connection gets its
        // own name so that it stays apart from Qt's shared session and system connections, and the
        // destructor must use the same name to release it.
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_address, QStringLiteral("desktop-mock")));
        if (!m_bus->isConnected()) {
            *error = QStringLiteral("cannot connect to the private bus");
            return false;
        }

        // Both variables name the same daemon, so a mock lands there whichever kind of bus it asks
        // for. The copy changes only the children's environment; this process keeps its own bus
        // addresses.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_logind.setProcessEnvironment(env);
        // The mocks' error output goes straight to the test's own, so a Python traceback shows up
        // in the log when start() reports that they did not come up.
        m_logind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_logind.start(python(), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                  QStringLiteral("--template"), QStringLiteral("logind")});
        m_screenSaver.setProcessEnvironment(env);
        m_screenSaver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_screenSaver.start(python(), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                       QStringLiteral("--session"), screenSaver, screenSaverPath,
                                       screenSaver});
        // A started interpreter has not yet claimed its bus name, so the wait is for both names
        // and not for the processes. A failed query yields false and is simply tried again until
        // the 20 seconds are over.
        const bool up = QTest::qWaitFor(
            [this] {
                auto *names = m_bus->interface();
                return names->isServiceRegistered(login1).value() &&
                       names->isServiceRegistered(screenSaver).value();
            },
            20000);
        if (!up) {
            *error = QStringLiteral("python3-dbusmock did not come up");
            return false;
        }
        // Set in this process, after the mocks' environment was copied, so it must happen before
        // the code under test looks up its session. The id has to match the one given to
        // AddSession below and the end of sessionPath.
        qputenv("XDG_SESSION_ID", "c1");
        // The arguments must have the exact D-Bus types: 1000u goes out as an unsigned integer,
        // where a plain 1000 would be signed. AddMethod takes the interface, the name, the input
        // and output signatures and the Python body, so Inhibit accepts two strings and answers
        // with the cookie 4711. The chain stops at the first call that fails.
        if (!mockCall(login1, managerPath, QStringLiteral("AddSession"),
                      {QStringLiteral("c1"), QStringLiteral("seat0"), 1000u,
                       QStringLiteral("tester"), true}) ||
            !mockCall(screenSaver, screenSaverPath, QStringLiteral("AddMethod"),
                      {screenSaver, QStringLiteral("Inhibit"), QStringLiteral("ss"),
                       QStringLiteral("u"), QStringLiteral("ret = dbus.UInt32(4711)")}) ||
            !mockCall(screenSaver, screenSaverPath, QStringLiteral("AddMethod"),
                      {screenSaver, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(),
                       QString()})) {
            *error = QStringLiteral("cannot set up the mocks");
            return false;
        }
        return true;
    }

    // Copies of a QDBusConnection refer to the same underlying connection, so signals and calls
    // made through the result share this fixture's link to the daemon. Valid only after start()
    // has connected.
    QDBusConnection bus() const { return *m_bus; }
    DesktopBuses buses() const { return {*m_bus, *m_bus}; }

    // Emits a signal from a mocked object.
    bool emitSignal(const QString &service, const QString &path, const QString &interface,
                    const QString &name, const QString &signature, const QVariantList &args) {
        // The signal's arguments travel together as one list, the fourth argument of EmitSignal,
        // and the signature tells the mock which types to give them. An empty list fits a signal
        // without arguments.
        QVariantList wrapped;
        for (const QVariant &arg : args)
            wrapped << QVariant::fromValue(QDBusVariant(arg));
        return mockCall(service, path, QStringLiteral("EmitSignal"),
                        {interface, name, signature, QVariant::fromValue(wrapped)});
    }

    // Sets the mocked session's Active property (which announces the change).
    bool setSessionActive(bool active) {
        // Properties.Set expects its third argument to be a variant. The QDBusVariant wrapper
        // provides that; a bare bool would be sent as a plain boolean and not match the method's
        // signature.
        QDBusMessage call = QDBusMessage::createMethodCall(
            login1, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"));
        call << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Active")
             << QVariant::fromValue(QDBusVariant(active));
        return m_bus->call(call).type() == QDBusMessage::ReplyMessage;
    }

    // The "what" of every logind inhibitor now held.
    QStringList inhibitors() {
        QDBusMessage reply = m_bus->call(QDBusMessage::createMethodCall(
            login1, managerPath, QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("ListInhibitors")));
        QStringList out;
        // A marker entry keeps a failed call apart from an empty list, which means that nothing is
        // held.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {QStringLiteral("<no answer>")};
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            // The fields must be read in the order and with the types in which they are sent, four
            // strings and two unsigned integers. The uid and pid are read to complete the
            // structure but left out of the result.
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            // An entry holds all four strings, for example "sleep app reason block". Passing them
            // to one arg() call replaces the markers in a single pass, so a "%1" inside a reason
            // stays as it is.
            out << QStringLiteral("%1 %2 %3 %4").arg(what, who, why, mode);
        }
        list.endArray();
        return out;
    }

    // How often the screen saver's method was called since the last clear.
    int screenSaverCalls(const QString &method) {
        QDBusMessage reply =
            m_bus->call(QDBusMessage::createMethodCall(screenSaver, screenSaverPath, mockInterface,
                                                       QStringLiteral("GetMethodCalls"))
                        << method);
        // -1 means the mock did not answer, so a test expecting 0 calls cannot pass on a broken
        // connection.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return -1;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            // Each record is a timestamp and the call's arguments. Both are read only to step to
            // the next record, as the mock has already filtered by method name.
            qulonglong when = 0;
            QVariantList args;
            list.beginStructure();
            list >> when >> args;
            list.endStructure();
            ++count;
        }
        list.endArray();
        return count;
    }

private:
    static QString python() {
        // The system's interpreter, which has python3-dbusmock.
        return QStringLiteral("/usr/bin/python3");
    }

    bool mockCall(const QString &service, const QString &path, const QString &method,
                  const QVariantList &args) {
        // Each element of args becomes one argument of the call, so a list meant as a single
        // argument has to be wrapped in a QVariant first, as emitSignal() does.
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, mockInterface, method);
        call.setArguments(args);
        const QDBusMessage reply = m_bus->call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning() << method << reply.errorMessage();
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    QProcess m_daemon;
    QProcess m_logind;
    QProcess m_screenSaver;
    QString m_address;
    std::unique_ptr<QDBusConnection> m_bus;
};

#include "StoreRig.h"
#include "TestMain.h"

#include "engines/Keychain.h"
#include "platform/async/RunToEnd.h"
#include "views/settings/SettingsViewModel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

// Saving the Claude key while the keyring keeps its answer back, as it does
// while an unlock prompt stays open: the window goes on, Save Key says it
// is busy, and the keyring's answer arrives later.
namespace {

// A Secret Service on a bus of its own that holds every call it gets until
// released, then answers each with an error, as a keyring whose prompt was
// dismissed.
class HeldKeyring : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &bus) override {
        // Called on the connection's thread: the calls are kept on this one.
        QMetaObject::invokeMethod(
            this, [this, message, bus] { take(message, bus); }, Qt::QueuedConnection);
        return true;
    }
    void release() {
        m_holding = false;
        for (const auto &[message, bus] : std::as_const(m_held))
            answer(message, bus);
        m_held.clear();
    }
    qsizetype held() const { return m_held.size(); }

private:
    void take(const QDBusMessage &message, const QDBusConnection &bus) {
        if (m_holding)
            m_held.append({message, bus});
        else
            answer(message, bus);
    }
    static void answer(const QDBusMessage &message, QDBusConnection bus) {
        bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                          QStringLiteral("The prompt was dismissed")));
    }

    bool m_holding = true;
    QList<std::pair<QDBusMessage, QDBusConnection>> m_held;
};

} // namespace

class TestSettingsKeyWait : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_daemon;
    HeldKeyring m_keyring;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString address =
            QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--address=") + address, QStringLiteral("--print-address")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is missing");
        QVERIFY(m_daemon.waitForReadyRead(10000));
        // Before anything in this process asks the keyring, which stays on
        // the bus it first found.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("keyring"));
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &m_keyring,
                                          QDBusConnection::SubPath));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring"));
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void savingWaitsForTheKeyringWithoutHoldingTheWindow() {
        StoreRig rig;
        SettingsViewModel model(*rig.store);
        // The panel's own question about a saved key already waits there.
        QTRY_VERIFY(m_keyring.held() > 0);

        model.setKey(QStringLiteral("sk-ant-held-51e0"));
        model.saveKey();
        QVERIFY(model.savingKey());
        QCOMPARE(model.saveKeyTitle(), QStringLiteral("Saving…"));
        QVERIFY(!model.canSaveKey());

        // The window's loop runs on while the keyring holds the calls.
        QTimer tick;
        QSignalSpy ticks(&tick, &QTimer::timeout);
        tick.start(10);
        QTRY_VERIFY(ticks.count() >= 20);
        QVERIFY(model.savingKey());
        model.setKey(QStringLiteral("typed meanwhile"));
        QVERIFY(!model.canSaveKey());

        // The prompt is dismissed: nothing was stored.
        m_keyring.release();
        QTRY_VERIFY_WITH_TIMEOUT(!model.savingKey(), 30000);
        QCOMPARE(model.saveKeyTitle(), QStringLiteral("Save Key"));
        QVERIFY(!model.hasSavedKey());
        QVERIFY(!model.saved());
        QCOMPARE(model.key(), QStringLiteral("typed meanwhile"));
        QVERIFY(model.canSaveKey());

        const Keychain::SaveOutcome outcome = Async::runToEnd(Keychain::saveLater(
            QString::fromLatin1(Keychain::claudeAccount), QStringLiteral("sk-ant-2")));
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.failure.startsWith(
                     QStringLiteral("The key could not be saved in the keyring.")),
                 qPrintable(outcome.failure));
        QVERIFY(!outcome.failure.contains(QStringLiteral("sk-ant-2")));
    }
};

QUILLORY_TEST_MAIN(TestSettingsKeyWait)
#include "tst_settingskeywait.moc"

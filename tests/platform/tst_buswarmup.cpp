#include "TestMain.h"
#include "platform/session/BusWarmUp.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

// Counts the signals it is handed.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void receive() { ++count; }
};

class TestBusWarmUp : public QObject {
    Q_OBJECT

private slots:
    // A bus daemon of the test's own stands for both of the desktop's
    // buses, before anything in the process connects to either.
    void initTestCase() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:tmpdir=/tmp")});
        QVERIFY2(m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000),
                 "dbus-daemon did not start");
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("observer"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // The warm-up's thread has ended by the time the main thread uses the
    // buses: the connections it made are the ones the main thread gets,
    // and they still carry calls out and signals in.
    void theMainThreadGetsTheConnectionsItMade() {
        { const BusWarmUp warmUp; }
        QDBusConnection observer =
            QDBusConnection::connectToBus(m_address, QStringLiteral("observer"));
        QVERIFY(observer.isConnected());
        // The process's two connections were made before this thread
        // asked for either: with the observer's own, three on the bus.
        QStringList clients = observer.interface()->registeredServiceNames().value();
        clients = clients.filter(QRegularExpression(QStringLiteral("^:")));
        QCOMPARE(clients.size(), 3);

        for (QDBusConnection bus : {QDBusConnection::sessionBus(), QDBusConnection::systemBus()}) {
            QVERIFY(bus.isConnected());
            QVERIFY(clients.contains(bus.baseService()));
            SignalCounter counter;
            QVERIFY(bus.connect(QString(), QStringLiteral("/probe"),
                                QStringLiteral("org.example.Probe"), QStringLiteral("Ping"),
                                &counter, SLOT(receive())));
            QVERIFY(observer.send(QDBusMessage::createSignal(QStringLiteral("/probe"),
                                                             QStringLiteral("org.example.Probe"),
                                                             QStringLiteral("Ping"))));
            QTRY_COMPARE(counter.count, 1);
            QVERIFY(bus.interface()->isServiceRegistered(observer.baseService()).value());
        }
    }

private:
    QProcess m_daemon;
    QString m_address;
};

QUILLORY_TEST_MAIN(TestBusWarmUp)
#include "tst_buswarmup.moc"

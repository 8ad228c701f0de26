#include "ManualClock.h"
#include "TestMain.h"
#include "platform/async/RunToEnd.h"
#include "platform/settings/UserDefaults.h"
#include "sync/CloudSync.h"
#include "views/settings/sync/SyncSectionModel.h"

#include <QSignalSpy>

class TestSyncSection : public QObject {
    Q_OBJECT

    static QDateTime now() {
        return QDateTime::fromString(QStringLiteral("2025-03-07T12:00:00Z"), Qt::ISODate);
    }

private slots:
    void init() { UserDefaults::shared().clear(); }

    void statusLine_data() {
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::addColumn<int>("secondsAgo");  // -1: never synced
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << "" << -1 << "Not synced yet.";
        QTest::newRow("problem over a date")
            << "Offline or the sync server is busy. Quillory will sync when it can." << 60
            << "Offline or the sync server is busy. Quillory will sync when it can.";
        QTest::newRow("minutes") << "" << 150 << "Last synced 2 minutes ago.";
        QTest::newRow("hours") << "" << 3 * 3600 + 5 << "Last synced 3 hours ago.";
        QTest::newRow("yesterday") << "" << 86400 + 60 << "Last synced yesterday.";
        QTest::newRow("just now") << "" << 0 << "Last synced now.";
    }
    void statusLine() {
        QFETCH(QString, problem);
        QFETCH(int, secondsAgo);
        QFETCH(QString, text);
        qputenv("LANG", "en_US.UTF-8");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<QString> p = problem.isEmpty() ? std::nullopt : std::optional(problem);
        const std::optional<QDateTime> last =
            secondsAgo < 0 ? std::nullopt : std::optional(now().addSecs(-secondsAgo));
        QCOMPARE(SyncSectionModel::statusText(p, last, now()), text);
    }

    void looksFollowTheEngine() {
        ManualClock clock;
        CloudSync sync(clock.factory(), true);
        sync.setAccount(CloudAccount{QStringLiteral("quillory"), QStringLiteral("/nonexistent")});
        SyncSectionModel section(sync, &TestSyncSection::now);
        QVERIFY(section.available());
        QVERIFY(!section.showsHeaderControls()); // off: heading only
        QSignalSpy changed(&section, &SyncSectionModel::changed);

        section.setEnabled(true); // the engine starts a pass at once
        QVERIFY(UserDefaults::shared().boolean(QStringLiteral("iCloudSyncEnabled")));
        QVERIFY(section.showsHeaderControls());
        QCOMPARE(section.buttonTitle(), QStringLiteral("Syncing…"));
        QVERIFY(!section.buttonEnabled());
        QTRY_VERIFY(!sync.isSyncing());
        QCOMPARE(section.buttonTitle(), QStringLiteral("Sync Now"));
        QVERIFY(section.buttonEnabled());
        // No account: the engine's message, as a problem.
        QCOMPARE(section.statusText(),
                 QStringLiteral("Set up the quillory connection service in ~/.pg_service.conf to "
                                "sync your mind maps."));
        QVERIFY(section.statusIsProblem());
        QVERIFY(changed.count() >= 3);

        section.setEnabled(false);
        QVERIFY(!section.showsHeaderControls());
        QVERIFY(!section.statusIsProblem());
        QCOMPARE(section.statusText(), QStringLiteral("Not synced yet."));
    }

    void withoutCloudSupportOnlyTheNotice() {
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
        ManualClock clock;
        CloudSync sync(clock.factory(), false);
        SyncSectionModel section(sync, &TestSyncSection::now);
        QVERIFY(!section.available());
        QVERIFY(section.enabled());
        QVERIFY(!section.showsHeaderControls());
        QCOMPARE(section.unavailableText(),
                 QStringLiteral("Cloud sync isn't available in this copy of Quillory."));
    }
};

QUILLORY_TEST_MAIN(TestSyncSection)
#include "tst_syncsection.moc"

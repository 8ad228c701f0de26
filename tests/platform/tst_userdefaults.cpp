#include "TestMain.h"
#include "platform/files/DataFolder.h"
#include "platform/settings/UserDefaults.h"

#include <QSignalSpy>
#include <QStandardPaths>

class TestUserDefaults : public QObject {
    Q_OBJECT
private slots:
    void keysAreStoredVerbatimInOneIniFile() {
        UserDefaults &defaults = UserDefaults::shared();
        QSignalSpy spy(&defaults, &UserDefaults::valueChanged);
        QVERIFY(!defaults.string("aiEngine"));
        QVERIFY(!defaults.boolean("iCloudSyncEnabled"));
        defaults.setValue("aiEngine", "claude");
        defaults.setValue("iCloudSyncEnabled", true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("aiEngine"));
        QCOMPARE(*defaults.string("aiEngine"), QStringLiteral("claude"));
        QVERIFY(defaults.boolean("iCloudSyncEnabled"));

        // Written at once, under the config folder, readable by a fresh reader.
        const QString file =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            "/Quillory/Quillory.ini";
        QSettings fresh(file, QSettings::IniFormat);
        QCOMPARE(fresh.value("aiEngine").toString(), QStringLiteral("claude"));
        QCOMPARE(fresh.value("iCloudSyncEnabled").toString(), QStringLiteral("true"));

        defaults.remove("aiEngine");
        QVERIFY(!defaults.contains("aiEngine"));
    }

    void dataFolderFollowsDataHome() {
        DataFolder::overrideDataHome("/tmp/elsewhere");
        QCOMPARE(DataFolder::path(), QStringLiteral("/tmp/elsewhere/Quillory"));
    }
};

QUILLORY_TEST_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"

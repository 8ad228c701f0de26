/*
 * Checks that settings written through the shared UserDefaults reach one ini file under unchanged
 * key names, and that the data folder's path follows an overridden data home. Both slots change
 * state that the whole process shares. The first expects its two keys to be absent at the start.
 */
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
        // The spy is attached before the first write, so the count of 2 below stands for exactly
        // the two setValue calls. The remove comes after the count.
        QSignalSpy spy(&defaults, &UserDefaults::valueChanged);
        QVERIFY(!defaults.string(QStringLiteral("aiEngine")));
        QVERIFY(!defaults.boolean(QStringLiteral("iCloudSyncEnabled")));
        defaults.setValue(QStringLiteral("aiEngine"), QStringLiteral("claude"));
        defaults.setValue(QStringLiteral("iCloudSyncEnabled"), true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("aiEngine"));
        QCOMPARE(*defaults.string(QStringLiteral("aiEngine")), QStringLiteral("claude"));
        QVERIFY(defaults.boolean(QStringLiteral("iCloudSyncEnabled")));

        // Written at once, under the config folder, readable by a fresh reader.
        const QString file =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Quillory/Quillory.ini");
        QSettings fresh(file, QSettings::IniFormat);
        QCOMPARE(fresh.value("aiEngine").toString(), QStringLiteral("claude"));
        // Compared as text, which pins the stored spelling: a 1 in place of true would fail.
        QCOMPARE(fresh.value("iCloudSyncEnabled").toString(), QStringLiteral("true"));

        defaults.remove(QStringLiteral("aiEngine"));
        QVERIFY(!defaults.contains(QStringLiteral("aiEngine")));
    }

    void dataFolderFollowsDataHome() {
        DataFolder::overrideDataHome(QStringLiteral("/tmp/elsewhere"));
        QCOMPARE(DataFolder::path(), QStringLiteral("/tmp/elsewhere/Quillory"));
    }
};

QUILLORY_TEST_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"

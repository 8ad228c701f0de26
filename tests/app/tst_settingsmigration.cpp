#include "TestMain.h"
#include "app/SettingsMigration.h"
#include "platform/settings/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using Values = QVariantMap;

const QString current = QStringLiteral("local.veltrane.Quillory");
const QString earlier = QStringLiteral("local.veltrane.quillory");

} // namespace

class TestSettingsMigration : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString earlierFile() const { return m_dir.filePath(QStringLiteral("earlier.conf")); }

    void writeEarlier(const Values &values) {
        QSettings file(earlierFile(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
    }

    static Values stored(const QStringList &keys) {
        Values values;
        for (const QString &key : keys)
            if (UserDefaults::shared().contains(key))
                values.insert(key, UserDefaults::shared().value(key));
        return values;
    }

private slots:
    void init() {
        UserDefaults::shared().clear();
        QFile::remove(earlierFile());
        QDir(earlierFile()).removeRecursively();
    }

    void migration_data() {
        QTest::addColumn<Values>("before");
        QTest::addColumn<Values>("earlierValues");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<Values>("after");

        const Values all = {{"aiEngine", "claude"},       {"fontStyle", "bold"},
                            {"fontStyleModern", "capri"}, {"appTheme", "modern"},
                            {"homeLayout", "list"},       {"mapOrientation", "vertical"}};
        const int migrated = int(SettingsMigration::Outcome::Migrated);

        Values allMigrated = all;
        allMigrated.insert("migratedFromOldID", true);
        QTest::newRow("first launch copies all six")
            << Values{} << all << current << migrated << allMigrated;

        Values keepChosen = allMigrated;
        keepChosen.insert("appTheme", "vintage");
        QTest::newRow("a value chosen here wins")
            << Values{{"appTheme", "vintage"}} << all << current << migrated << keepChosen;

        QTest::newRow("keys absent earlier are skipped")
            << Values{} << Values{{"homeLayout", "list"}, {"somethingElse", 3}} << current
            << migrated << Values{{"homeLayout", "list"}, {"migratedFromOldID", true}};

        QTest::newRow("values are copied unconverted")
            << Values{} << Values{{"fontStyle", "no such style"}} << current << migrated
            << Values{{"fontStyle", "no such style"}, {"migratedFromOldID", true}};

        QTest::newRow("no earlier settings: nothing copied, flag set")
            << Values{} << Values{} << current << migrated << Values{{"migratedFromOldID", true}};

        QTest::newRow("a missing identifier counts as different")
            << Values{} << Values{{"aiEngine", "claude"}} << QString() << migrated
            << Values{{"aiEngine", "claude"}, {"migratedFromOldID", true}};

        QTest::newRow("already migrated copies nothing")
            << Values{{"migratedFromOldID", true}} << all << current
            << int(SettingsMigration::Outcome::AlreadyDone) << Values{{"migratedFromOldID", true}};

        QTest::newRow("running under the earlier identifier never sets the flag")
            << Values{} << all << earlier << int(SettingsMigration::Outcome::SameIdentifier)
            << Values{};
    }

    void migration() {
        QFETCH(Values, before);
        QFETCH(Values, earlierValues);
        QFETCH(QString, running);
        QFETCH(int, outcome);
        QFETCH(Values, after);

        for (auto it = before.cbegin(); it != before.cend(); ++it)
            UserDefaults::shared().setValue(it.key(), it.value());
        if (!earlierValues.isEmpty())
            writeEarlier(earlierValues);

        const auto result =
            SettingsMigration::migrate(UserDefaults::shared(), running, earlierFile());
        QCOMPARE(int(result), outcome);
        QStringList keys = {"aiEngine",   "fontStyle",      "fontStyleModern",   "appTheme",
                            "homeLayout", "mapOrientation", "migratedFromOldID", "somethingElse"};
        const Values got = stored(keys);
        QCOMPARE(got.keys(), after.keys());
        for (const QString &key : after.keys())
            QCOMPARE(got.value(key).toString(), after.value(key).toString());
    }

    void secondLaunchCopiesNothing() {
        writeEarlier({{"appTheme", "modern"}});
        SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile());
        UserDefaults::shared().remove(QStringLiteral("appTheme"));
        writeEarlier({{"aiEngine", "claude"}});
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::AlreadyDone);
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("appTheme")));
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("aiEngine")));
    }

    void unreadableEarlierSettingsAreTriedAgain() {
        // A folder where the settings file should be cannot be read as one.
        QVERIFY(QDir().mkpath(earlierFile()));
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::Unreadable);
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("migratedFromOldID")));

        QVERIFY(QDir(earlierFile()).removeRecursively());
        writeEarlier({{"homeLayout", "list"}});
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::Migrated);
        QCOMPARE(UserDefaults::shared().value(QStringLiteral("homeLayout")).toString(),
                 QStringLiteral("list"));
    }

    void earlierSettingsLiveInTheConfigFolder() {
        QCOMPARE(SettingsMigration::earlierSettingsPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") +
                     QStringLiteral("/local.veltrane.quillory.conf"));
    }
};

QUILLORY_TEST_MAIN(TestSettingsMigration)
#include "tst_settingsmigration.moc"

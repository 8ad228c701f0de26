/*
 * Checks how settings stored under an earlier identifier are carried over to the current one. Each
 * test fills UserDefaults and a small INI file that stands for the earlier settings, calls
 * SettingsMigration::migrate(), and compares both the outcome and the values left in UserDefaults.
 * The flag "migratedFromOldID" links one launch to the next: once it is set, nothing more is
 * copied. All tests share the one UserDefaults and the one file path, so init() has to clear both.
 */
#include "TestMain.h"
#include "app/SettingsMigration.h"
#include "platform/settings/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using Values = QVariantMap;

// The two identifiers differ only in the case of one letter. The rows expect Migrated under the
// first and SameIdentifier under the second, so a comparison that ignores case would fail.
const QString current = QStringLiteral("local.veltrane.Quillory");
const QString earlier = QStringLiteral("local.veltrane.quillory");

} // namespace

class TestSettingsMigration : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString earlierFile() const { return m_dir.filePath(QStringLiteral("earlier.conf")); }

    // Adds to a file that already exists: QSettings keeps the keys that are not set again. sync()
    // puts the values on disk, where migrate() opens the file by its path.
    void writeEarlier(const Values &values) {
        QSettings file(earlierFile(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
    }

    // Leaves out keys that are not stored, so a missing key can be told from one with an empty
    // value.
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
        // The test for unreadable settings puts a folder at this path, which QFile::remove() does
        // not delete. If that test stops early, the folder is cleared away here.
        QDir(earlierFile()).removeRecursively();
    }

    void migration_data() {
        QTest::addColumn<Values>("before");
        QTest::addColumn<Values>("earlierValues");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<Values>("after");

        const Values all = {{QStringLiteral("aiEngine"), QStringLiteral("claude")},
                            {QStringLiteral("fontStyle"), QStringLiteral("bold")},
                            {QStringLiteral("fontStyleModern"), QStringLiteral("capri")},
                            {QStringLiteral("appTheme"), QStringLiteral("modern")},
                            {QStringLiteral("homeLayout"), QStringLiteral("list")},
                            {QStringLiteral("mapOrientation"), QStringLiteral("vertical")}};
        const int migrated = int(SettingsMigration::Outcome::Migrated);

        Values allMigrated = all;
        // A successful run leaves the six copied values and the flag, so the expected map has
        // seven entries.
        allMigrated.insert(QStringLiteral("migratedFromOldID"), true);
        QTest::newRow("first launch copies all six")
            << Values{} << all << current << migrated << allMigrated;

        // The theme is "modern" in the earlier file and "vintage" here. The value here stays, and
        // the other five are still copied.
        Values keepChosen = allMigrated;
        keepChosen.insert(QStringLiteral("appTheme"), QStringLiteral("vintage"));
        QTest::newRow("a value chosen here wins")
            << Values{{QStringLiteral("appTheme"), QStringLiteral("vintage")}} << all << current
            << migrated << keepChosen;

        // "somethingElse" is in the earlier file but not among the six settings, so it must not
        // appear afterwards. The five settings that are absent earlier are not created either.
        QTest::newRow("keys absent earlier are skipped")
            << Values{}
            << Values{{QStringLiteral("homeLayout"), QStringLiteral("list")},
                      {QStringLiteral("somethingElse"), 3}}
            << current << migrated
            << Values{{QStringLiteral("homeLayout"), QStringLiteral("list")},
                      {QStringLiteral("migratedFromOldID"), true}};

        // The migration does not judge values: a style name that nothing knows arrives as it was.
        QTest::newRow("values are copied unconverted")
            << Values{} << Values{{QStringLiteral("fontStyle"), QStringLiteral("no such style")}}
            << current << migrated
            << Values{{QStringLiteral("fontStyle"), QStringLiteral("no such style")},
                      {QStringLiteral("migratedFromOldID"), true}};

        // With no earlier values, migration() writes no file at all. A missing file therefore
        // counts as a finished migration and sets the flag, unlike a path that exists but cannot
        // be read.
        QTest::newRow("no earlier settings: nothing copied, flag set")
            << Values{} << Values{} << current << migrated
            << Values{{QStringLiteral("migratedFromOldID"), true}};

        // A null identifier does not equal the earlier one, so the copy goes ahead.
        QTest::newRow("a missing identifier counts as different")
            << Values{} << Values{{QStringLiteral("aiEngine"), QStringLiteral("claude")}}
            << QString() << migrated
            << Values{{QStringLiteral("aiEngine"), QStringLiteral("claude")},
                      {QStringLiteral("migratedFromOldID"), true}};

        QTest::newRow("already migrated copies nothing")
            << Values{{QStringLiteral("migratedFromOldID"), true}} << all << current
            << int(SettingsMigration::Outcome::AlreadyDone)
            << Values{{QStringLiteral("migratedFromOldID"), true}};

        // With the flag left unset, a later launch under the current identifier can still copy the
        // values.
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
        // Skipping the call keeps the file absent, which is the case that the row without earlier
        // settings is about.
        if (!earlierValues.isEmpty())
            writeEarlier(earlierValues);

        const auto result =
            SettingsMigration::migrate(UserDefaults::shared(), running, earlierFile());
        QCOMPARE(int(result), outcome);
        // The six settings, the flag, and one key that must never be copied. A key outside this
        // list would go unnoticed, so a newly migrated setting has to be added here.
        QStringList keys = {QStringLiteral("aiEngine"),          QStringLiteral("fontStyle"),
                            QStringLiteral("fontStyleModern"),   QStringLiteral("appTheme"),
                            QStringLiteral("homeLayout"),        QStringLiteral("mapOrientation"),
                            QStringLiteral("migratedFromOldID"), QStringLiteral("somethingElse")};
        const Values got = stored(keys);
        // A QVariantMap returns its keys sorted, so the lists compare equal whatever the order of
        // insertion. This finds missing and surplus keys before the values are looked at.
        QCOMPARE(got.keys(), after.keys());
        // Values read from an INI file may come back as strings, so both sides are compared as
        // text; a stored true and the text "true" count as equal.
        for (const QString &key : after.keys())
            QCOMPARE(got.value(key).toString(), after.value(key).toString());
    }

    void secondLaunchCopiesNothing() {
        writeEarlier({{QStringLiteral("appTheme"), QStringLiteral("modern")}});
        SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile());
        // The theme is still in the earlier file, so a second copy would bring it back.
        UserDefaults::shared().remove(QStringLiteral("appTheme"));
        // A key that the first launch could not have seen. Since writeEarlier() adds to the file,
        // both keys are now there to be copied by mistake.
        writeEarlier({{QStringLiteral("aiEngine"), QStringLiteral("claude")}});
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::AlreadyDone);
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("appTheme")));
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("aiEngine")));
    }

    void unreadableEarlierSettingsAreTriedAgain() {
        // A folder where the settings file should be cannot be read as one.
        QVERIFY(QDir().mkpath(earlierFile()));
        // An earlier file that cannot be read is reported as its own outcome and leaves the flag
        // unset, or the settings would be lost for good after one failed try.
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::Unreadable);
        QVERIFY(!UserDefaults::shared().contains(QStringLiteral("migratedFromOldID")));

        // The folder has to go before a file can be written at the same path. The next call then
        // stands for a later launch that succeeds.
        QVERIFY(QDir(earlierFile()).removeRecursively());
        writeEarlier({{QStringLiteral("homeLayout"), QStringLiteral("list")}});
        QCOMPARE(SettingsMigration::migrate(UserDefaults::shared(), current, earlierFile()),
                 SettingsMigration::Outcome::Migrated);
        QCOMPARE(UserDefaults::shared().value(QStringLiteral("homeLayout")).toString(),
                 QStringLiteral("list"));
    }

    void earlierSettingsLiveInTheConfigFolder() {
        // The file is named after the earlier identifier, in lower case, with ".conf" added. The
        // expected path is built from XDG_CONFIG_HOME, so that variable has to be set when the
        // test runs.
        QCOMPARE(SettingsMigration::earlierSettingsPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") +
                     QStringLiteral("/local.veltrane.quillory.conf"));
    }
};

QUILLORY_TEST_MAIN(TestSettingsMigration)
#include "tst_settingsmigration.moc"

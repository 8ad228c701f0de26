/*
 * Checks what the About view model shows, its title, version line and release notes, against the
 * changelog and the build number. A slot whose name ends in _data fills a table, and Qt Test runs
 * the slot of the same name once for each row, reading the columns back by name through QFETCH.
 * Slots that need a view model create their own StoreRig, set the theme on its store where the
 * wording depends on it, and then construct the view model from that store.
 */
#include "StoreRig.h"
#include "TestMain.h"
#include "store/MindMapStore.h"
#include "views/settings/SettingsPanel.h"
#include "views/update/UpdateTexts.h"
#include "views/update/about/AboutViewModel.h"
#include "views/update/about/Changelog.h"

#include <BuildInfo.h>

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void versionText_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("version and build") << "1.4"
                                           << "57"
                                           << "1.4 (57)";
        QTest::newRow("no build") << "1.4"
                                  << ""
                                  << "1.4";
        // An empty version falls back to "1.0", and the build is still appended, giving "1.0
        // (57)". An empty build drops the parentheses along with the number.
        QTest::newRow("no version") << ""
                                    << "57"
                                    << "1.0 (57)";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "1.0";
    }

    void versionText() {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, text);
        QCOMPARE(AboutViewModel::versionText(version, build), text);
    }

    // The version the build shows, in About, the settings footer and the
    // update checks, is the changelog's newest release.
    void shownVersionIsTheNewestRelease() {
        // The list runs from newest to oldest and must not be empty, since constFirst needs an
        // element.
        const QString newest = Changelog::releases().constFirst().version;
        const QString build = QString::fromUtf8(BuildInfo::buildNumber);
        StoreRig rig;
        // The vintage theme would turn the "What's New" label into upper case, so the mixed-case
        // comparison below needs the modern one.
        rig.store->appearance()->setAppTheme(AppTheme::Modern);
        AboutViewModel about(rig.store.get());
        QCOMPARE(
            about.versionLine(),
            QStringLiteral("Version ") + newest +
                (build.isEmpty() ? QString() : QStringLiteral(" (") + build + QStringLiteral(")")));
        QCOMPARE(about.whatsNewLabel(), QStringLiteral("What's New in ") + newest);
        QCOMPARE(SettingsPanel::versionText(), newest);
        QCOMPARE(UpdateTexts::currentVersion(), newest);
    }

    // Titles and labels are upper case in the vintage theme; the version
    // line and the texts keep their case.
    void labelsFollowTheTheme_data() {
        QTest::addColumn<bool>("vintage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("whatsNew");
        QTest::addColumn<QString>("olderVersion");
        // These rows spell out 1.4 and 1.3, so a new release at the front of the changelog means
        // editing them, while shownVersionIsTheNewestRelease reads the number from the changelog.
        QTest::newRow("vintage") << true << "QUILLORY"
                                 << "WHAT'S NEW IN 1.4"
                                 << "VERSION 1.3";
        QTest::newRow("modern") << false << "Quillory"
                                << "What's New in 1.4"
                                << "Version 1.3";
    }

    void labelsFollowTheTheme() {
        QFETCH(bool, vintage);
        QFETCH(QString, title);
        QFETCH(QString, whatsNew);
        QFETCH(QString, olderVersion);
        StoreRig rig;
        rig.store->appearance()->setAppTheme(vintage ? AppTheme::Vintage : AppTheme::Modern);
        AboutViewModel about(rig.store.get());
        QCOMPARE(about.title(), title);
        QCOMPARE(about.whatsNewLabel(), whatsNew);
        QVERIFY(about.versionLine().startsWith(QStringLiteral("Version ")));
        // The first older release is the one just before the newest. Its "version" value already
        // carries the word "Version" in the theme's case.
        const QVariantMap older = about.olderReleases().constFirst().toMap();
        QCOMPARE(older.value(QStringLiteral("version")).toString(), olderVersion);
        QCOMPARE(older.value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Meeting Mode, a floating recorder, and recordings that are never "
                                "lost."));
    }

    void olderChangesAreDashedLines() {
        StoreRig rig;
        AboutViewModel about(rig.store.get());
        const QVariantList older = about.olderReleases();
        // The newest release is left out of this list, as its changes are shown through
        // newestChanges.
        QCOMPARE(older.size(), Changelog::releases().size() - 1);
        const QStringList lines =
            older.constLast().toMap().value(QStringLiteral("changes")).toStringList();
        // Older changes start with an en dash and two spaces, whereas newestChanges equals the
        // changelog's own list.
        QCOMPARE(lines, QStringList{QStringLiteral("\u2013  Speak freely and get a structured note "
                                                   "and a mind map, transcribed privately on "
                                                   "your computer")});
        QCOMPARE(about.newestChanges(), Changelog::releases().constFirst().changes);
    }
};

QUILLORY_TEST_MAIN(TestAbout)
#include "tst_about.moc"

/*
 * Drives a HomeViewModel through what a user does on the home screen, with a store from StoreRig
 * behind it, and checks both the view model's state and what reaches the store. A typical test
 * saves documents with add(), hands the store to the view model, acts by document id, calls
 * settle() and then reads the document afresh with current(). The document returned by add() is a
 * copy from before the action, so comparing it would prove nothing. Some tests also compare
 * rig.clock->requested before and after, which counts the requests that stored changes cause.
 * UserDefaults is shared by all tests and is reset in init().
 */
#include "StoreRig.h"
#include "StoreSettle.h"
#include "TestMain.h"

#include "model/DocumentCoding.h"
#include "platform/settings/UserDefaults.h"
#include "views/home/HomeViewModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Fixed times in UTC give the same order in any time zone, and at() with different hours gives
// documents a definite place in the list.
QDateTime at(int hour) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, 0), Qt::UTC);
}

// Saved into the rig's store; the later the hour, the earlier in the list.
MindMapDocument add(StoreRig &rig, const QString &title, int hour,
                    std::optional<qint64> coverColor = {}) {
    MindMapDocument d;
    d.title = title;
    d.updatedAt = at(hour);
    d.coverColor = coverColor;
    // No id is set here, so it has to come with the new MindMapDocument. The returned copy carries
    // that id, which is what later lookups need from it.
    rig.store->save(d);
    return d;
}

// The view model is addressed with ids as text, while the store takes the id itself; this uses the
// coding that documents have, so both name the same document.
QString idOf(const MindMapDocument &d) {
    return DocumentCoding::uuidText(d.id);
}

// The result is dereferenced without a check, so the document must still be in the store. The test
// that removes one calls findDocument directly.
MindMapDocument current(StoreRig &rig, const MindMapDocument &d) {
    return *rig.store->findDocument(d.id);
}

} // namespace

// Where a test has a rig, it is declared before the HomeViewModel, so the view model is destroyed
// first. It was given a bare pointer to the store, and this order keeps that pointer valid for as
// long as it lives.
class TestHomeViewModel : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test and each data row. Clearing first keeps a layout stored
    // by one test from becoming the start value of the next.
    void init() {
        UserDefaults::shared().clear();
        // Sync is on, so each stored change asks the rig's clock for a pass.
        UserDefaults::shared().setValue(QStringLiteral("iCloudSyncEnabled"), true);
    }

    void startValues() {
        StoreRig rig;
        add(rig, QStringLiteral("One"), 1);
        // The layout is stored before the view model is created, so that it starts with List. Grid
        // would prove nothing, being the fallback for a missing value as well.
        UserDefaults::shared().setValue(QStringLiteral("homeLayout"), QStringLiteral("list"));
        HomeViewModel home;
        home.setStore(rig.store.get());
        QCOMPARE(home.layout(), HomeLayout::List);
        QCOMPARE(home.search(), QString());
        QVERIFY(!home.selecting() && !home.menuOpen() && !home.renameOpen() && !home.deleteOpen());
        QVERIFY(!home.showImporter() && !home.dropTargeted());
        QCOMPARE(home.liveCount(), 1);
    }

    void layoutIsStoredAtOnce() {
        HomeViewModel home;
        QSignalSpy changes(&home, &HomeViewModel::layoutChanged);
        home.setLayout(HomeLayout::List);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("homeLayout")),
                 std::optional<QString>(QStringLiteral("list")));
        // With the key removed, the second call has to write it again to pass. A setter that
        // returned early on an equal value would leave it missing.
        UserDefaults::shared().remove(QStringLiteral("homeLayout"));
        home.setLayout(HomeLayout::List); // the same again is still written
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("homeLayout")),
                 std::optional<QString>(QStringLiteral("list")));
        // Writing and reporting differ here: both calls store the value, but the layout changed
        // just once, so there is one signal.
        QCOMPARE(changes.size(), 1);
    }

    // The count is every live document's, whatever the search; Trash
    // documents are not counted.
    void countIgnoresSearch() {
        StoreRig rig;
        add(rig, QStringLiteral("Alpha"), 1);
        add(rig, QStringLiteral("Beta"), 2);
        MindMapDocument trashed = add(rig, QStringLiteral("Gone"), 3);
        // Saving the same id with a deletion time moves the document to Trash. That leaves Alpha
        // and Beta live, while the search "alp" lists just Alpha.
        trashed.deletedAt = at(4);
        rig.store->save(trashed);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.setSearch(QStringLiteral("alp"));
        QCOMPARE(home.maps()->count(), 1);
        QCOMPARE(home.liveCount(), 2);
    }

    void tapOpensOrToggles() {
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("A"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        QSignalSpy opened(&home, &HomeViewModel::openRequested);
        home.tapCard(idOf(a));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), idOf(a));
        home.beginSelecting();
        // Three taps select, deselect and select again, so the card ends up selected. None of them
        // may open the document, which is why the signal count below is still one.
        home.tapCard(idOf(a));
        home.tapCard(idOf(a));
        home.tapCard(idOf(a));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(home.selected(), QSet<QString>{idOf(a)});
        // A secondary click opens no menu in selection mode.
        home.openMenuAtPoint(idOf(a), {0, 0}, {5, 5});
        QVERIFY(!home.menuOpen());
        // Leaving selection mode empties the selection, and the check after beginning again shows
        // that the old one does not come back.
        home.endSelecting();
        QVERIFY(home.selected().isEmpty());
        home.beginSelecting();
        QVERIFY(home.selected().isEmpty());
    }

    void menuEntriesAct() {
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("A"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.openMenuAtPoint(idOf(a), {40, 200}, {12, 30});
        QVERIFY(home.menuOpen());
        QCOMPARE(home.menuPoint(), QPointF(52, 230));
        QVERIFY(!home.menuMasked());

        // Mask, then unmask: masked ends absent, not false.
        home.dismissMenu();
        // The entry acts after the menu has been dismissed, so the view model must remember which
        // document the menu was for beyond its closing. Clearing the document on dismissal would
        // break every entry.
        home.toggleMask();
        settle(*rig.store);
        QCOMPARE(current(rig, a).masked, std::optional<bool>(true));
        home.openMenuBelowButton(idOf(a), QRectF(300, 110, 36, 26));
        QCOMPARE(home.menuPoint(), QPointF(146, 142));
        // The masked state belongs to the opening of the menu: it was false the first time and has
        // to reflect the change stored since.
        QVERIFY(home.menuMasked());
        home.dismissMenu();
        home.toggleMask();
        settle(*rig.store);
        // An empty optional is not equal to one holding false, so this fails if unmasking merely
        // writes false.
        QCOMPARE(current(rig, a).masked, std::optional<bool>());

        QSignalSpy opened(&home, &HomeViewModel::openRequested);
        // No card is named here either; the document remembered from the last menu is the one
        // opened.
        home.openMenuDocument();
        QCOMPARE(opened.size(), 1);
    }

    // The rename dialog's position counts in the filtered list; picks show
    // at once; Cancel restores the starting colour, Rename keeps the pick.
    void renameWithColours() {
        StoreRig rig;
        // "Other" has the latest hour and so leads the full list, with "Target plan" at position
        // 1. The search "plan" hides it, which moves the target to 0, the position expected below.
        add(rig, QStringLiteral("Other"), 3);
        const MindMapDocument a = add(rig, QStringLiteral("Target plan"), 2);
        add(rig, QStringLiteral("Another plan"), 1);
        // The theme decides which field a pick goes to. Under Modern it is coverColorModern, and
        // coverColor has to stay untouched.
        rig.store->appearance()->setAppTheme(AppTheme::Modern);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.setSearch(QStringLiteral("plan"));
        home.openMenuAtPoint(idOf(a), {}, {});
        home.dismissMenu();
        home.startRename();
        QVERIFY(home.renameOpen());
        QCOMPARE(home.renamePosition(), 0);
        QCOMPARE(home.renameTitle(), QString(QStringLiteral("Target plan")));
        // An invalid QVariant stands for no colour of its own, the same value that is passed
        // further down to choose "Automatic".
        QVERIFY(!home.renameChosenColor().isValid());

        // The difference taken after the cancel is four: three picks, each saved when made, and
        // the cancel, which saves the starting colour back. A cancel that merely closed the dialog
        // would give three and leave colour 1 stored.
        const int saves = rig.clock->requested;
        home.pickCoverColor(4);
        home.pickCoverColor(5);
        home.pickCoverColor(1);
        settle(*rig.store);
        QCOMPARE(home.renameChosenColor().toLongLong(), 1);
        QCOMPARE(current(rig, a).coverColorModern, std::optional<qint64>(1));
        QCOMPARE(current(rig, a).coverColor, std::optional<qint64>());
        home.cancelRename();
        QVERIFY(!home.renameOpen());
        settle(*rig.store);
        QCOMPARE(current(rig, a).coverColorModern, std::optional<qint64>());
        QCOMPARE(rig.clock->requested - saves, 4);

        // The dialog opens again without a new menu, since the remembered document is still the
        // target.
        home.startRename();
        home.pickCoverColor(6);
        // The blanks around the title are trimmed before it is stored. Renaming also sets
        // titleLocked, and the colour picked just before is not rolled back as it is by a cancel.
        home.commitRename(QStringLiteral("  Renamed  "));
        settle(*rig.store);
        QCOMPARE(current(rig, a).title, QString(QStringLiteral("Renamed")));
        QCOMPARE(current(rig, a).coverColorModern, std::optional<qint64>(6));
        QCOMPARE(current(rig, a).titleLocked, std::optional<bool>(true));

        // "Automatic" clears the active theme's choice only.
        MindMapDocument both = current(rig, a);
        // The other theme's colour is put in through the store, so the dialog has to start from
        // the document as stored and carry this 3 through its own save.
        both.coverColor = 3;
        rig.store->save(both);
        home.startRename();
        home.pickCoverColor(QVariant());
        settle(*rig.store);
        QCOMPARE(current(rig, a).coverColorModern, std::optional<qint64>());
        QCOMPARE(current(rig, a).coverColor, std::optional<qint64>(3));
    }

    // Move to Trash and the colour pick act on the document as the store
    // holds it now; one that has left meanwhile stays gone.
    void actsOnTheStoresDocument() {
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("A"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.openMenuAtPoint(idOf(a), {}, {});
        home.dismissMenu();
        // The dialog is opened while the document has no nodes yet. The save that follows changes
        // it behind the open dialog.
        home.askDelete();
        QVERIFY(home.deleteOpen());

        // Processing finishes meanwhile.
        MindMapDocument built = current(rig, a);
        built.nodes = {MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Built")}};
        built.state = ProcessingState::idle();
        rig.store->save(built);

        // Read after the save above, so that the difference below counts the move to Trash alone.
        const int requests = rig.clock->requested;
        home.moveToTrash();
        settle(*rig.store);
        QVERIFY(!home.deleteOpen());
        // findMap covers live documents, so a trashed one is not found there but turns up in
        // trash().
        QVERIFY(!rig.store->findMap(a.id));
        QCOMPARE(rig.store->trash().first().id, a.id);
        QVERIFY(rig.store->trash().first().deletedAt.has_value());
        // The single node came with the later save. Had the dialog kept its own copy and written
        // that back, there would be none and the built map would be lost.
        QCOMPARE(rig.store->trash().first().nodes.size(), 1);
        QCOMPARE(rig.clock->requested, requests + 1);

        // A document gone meanwhile is neither revived nor recoloured.
        const MindMapDocument b = add(rig, QStringLiteral("B"), 2);
        home.openMenuAtPoint(idOf(b), {}, {});
        home.dismissMenu();
        home.startRename();
        // Both dialogs are open for the same document when it is removed, so one removal tests the
        // pick as well as the deletion.
        home.askDelete();
        rig.store->removeDocument(b.id);
        home.pickCoverColor(2);
        home.moveToTrash();
        settle(*rig.store);
        QVERIFY(!rig.store->findDocument(b.id));
        // The pick failed as a whole: it neither brought the document back nor left colour 2
        // showing in the dialog.
        QVERIFY(!home.renameChosenColor().isValid());
    }

    void cancelDeleteKeepsDocument() {
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("A"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.openMenuAtPoint(idOf(a), {}, {});
        // The menu has not been dismissed here, so the dialog must also open, with the right
        // title, while the menu still shows.
        home.askDelete();
        QCOMPARE(home.deleteTitle(), QString(QStringLiteral("A")));
        home.cancelDelete();
        QVERIFY(!home.deleteOpen());
        QVERIFY(rig.store->findMap(a.id));
    }

    // The view builds its menu and dialogs the first time one opens and
    // keeps them; what shows on the cards themselves does not ask for them.
    void popupsWantedOnceOneOpens_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("card menu") << "menu" << true;
        QTest::newRow("rename from the menu") << "rename" << true;
        QTest::newRow("delete from the menu") << "delete" << true;
        QTest::newRow("file dialog") << "import" << true;
        QTest::newRow("selecting") << "select" << false;
        QTest::newRow("hover") << "hover" << false;
        QTest::newRow("drop target") << "drop" << false;
    }
    void popupsWantedOnceOneOpens() {
        QFETCH(QString, action);
        QFETCH(bool, wanted);
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("A"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        QVERIFY(!home.popupsWanted());
        QSignalSpy changed(&home, &HomeViewModel::popupsWantedChanged);
        // Closes all four popups whichever one the row opened, so closing one that is not open has
        // to do no harm. Selection, hover and drop state are left as they are.
        const auto close = [&] {
            home.dismissMenu();
            home.cancelRename();
            home.cancelDelete();
            home.setShowImporter(false);
        };
        // Rename and delete need the menu first, because it is what tells them which document they
        // are for.
        if (action == QStringLiteral("menu") || action == QStringLiteral("rename") ||
            action == QStringLiteral("delete"))
            home.openMenuAtPoint(idOf(a), {}, {});
        if (action == QStringLiteral("rename"))
            home.startRename();
        if (action == QStringLiteral("delete"))
            home.askDelete();
        if (action == QStringLiteral("import"))
            home.openImporter();
        if (action == QStringLiteral("select")) {
            home.beginSelecting();
            home.tapCard(idOf(a));
        }
        if (action == QStringLiteral("hover"))
            home.trackHover(idOf(a), true);
        if (action == QStringLiteral("drop"))
            home.setDropTargeted(true);
        QCOMPARE(home.popupsWanted(), wanted);
        close();
        // Closing must not take the flag back, or the view would discard the popups it has built.
        QCOMPARE(home.popupsWanted(), wanted);
        // Set once, and never cleared.
        home.openImporter();
        close();
        QVERIFY(home.popupsWanted());
        // One signal in every row, though not at the same moment: the popup rows send it with
        // their first popup, the others with the importer opened just above.
        QCOMPARE(changed.size(), 1);
    }

    // "Select All" takes the listed documents only; masking applies to the
    // whole selection, hidden ones included, and saves each every time.
    void selectionAndMasking() {
        StoreRig rig;
        const MindMapDocument a = add(rig, QStringLiteral("Plan A"), 3);
        const MindMapDocument b = add(rig, QStringLiteral("Plan B"), 2);
        const MindMapDocument c = add(rig, QStringLiteral("Notes"), 1);
        HomeViewModel home;
        home.setStore(rig.store.get());
        home.beginSelecting();
        // "Notes" is selected first and then hidden by the search. It still counts as selected,
        // but it is none of the listed cards, so the button does not offer to deselect.
        home.tapCard(idOf(c));
        home.setSearch(QStringLiteral("plan"));
        QCOMPARE(home.selectedCount(), 1);
        QVERIFY(!home.selectsNone());
        home.toggleSelectAll();
        // "Notes" has gone: selecting all replaces the selection with the listed cards instead of
        // adding to it.
        QCOMPARE(home.selected(), (QSet<QString>{idOf(a), idOf(b)}));
        QVERIFY(home.selectsNone());
        home.toggleSelectAll();
        QVERIFY(home.selected().isEmpty());

        home.maskSelected(true); // nothing selected: nothing saved
        settle(*rig.store);
        QCOMPARE(current(rig, a).masked, std::optional<bool>());

        // "Plan A" is selected under the search and "Notes" after it is cleared, as a card has to
        // be listed to be tapped by a user. Changing the search in between must keep the first.
        home.tapCard(idOf(a));
        home.setSearch(QStringLiteral(""));
        home.tapCard(idOf(c));
        home.setSearch(QStringLiteral("zzz")); // both hidden now
        QCOMPARE(home.selectedCount(), 2);
        const int requests = rig.clock->requested;
        home.maskSelected(true);
        settle(*rig.store);
        QCOMPARE(current(rig, a).masked, std::optional<bool>(true));
        QCOMPARE(current(rig, c).masked, std::optional<bool>(true));
        QCOMPARE(current(rig, b).masked, std::optional<bool>());
        home.maskSelected(true);
        settle(*rig.store);
        // One report for each press, however many it stores.
        QCOMPARE(rig.clock->requested, requests + 2);
        home.maskSelected(false);
        settle(*rig.store);
        QCOMPARE(current(rig, a).masked, std::optional<bool>());
        // Masking leaves selection mode and the selection as they were, so the same cards can be
        // masked and unmasked in turn.
        QVERIFY(home.selecting());
        QCOMPARE(home.selectedCount(), 2);
    }

    void hoverFollowsEnterAndLeave() {
        HomeViewModel home;
        home.trackHover(QStringLiteral("A"), true);
        home.trackHover(QStringLiteral("B"), true);
        // The leave of A arrives after the enter of B and must not clear B. No store is set, as
        // hovering works on the ids alone.
        home.trackHover(QStringLiteral("A"), false);
        QCOMPARE(home.hoveredCard(), QString(QStringLiteral("B")));
        home.trackHover(QStringLiteral("B"), false);
        QCOMPARE(home.hoveredCard(), QString());
    }

    void settingsAndImporter() {
        StoreRig rig;
        HomeViewModel home;
        home.setStore(rig.store.get());
        QSignalSpy settings(&home, &HomeViewModel::settingsRequested);
        home.openSettings();
        QCOMPARE(settings.size(), 1);
        home.openImporter();
        QVERIFY(home.showImporter());
        // A single blank is a real search text, so clearSearch has something to remove.
        home.setSearch(QStringLiteral(" "));
        home.clearSearch();
        QCOMPARE(home.search(), QString());
    }

    // A drop takes audio and movies by their extension, in drop order, and
    // is refused when nothing is left.
    void dropTakesMediaOnly_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("audio, text, movie")
            << QStringList{QStringLiteral("a.mp3"), QStringLiteral("notes.txt"),
                           QStringLiteral("clip.mp4")}
            << QStringList{QStringLiteral("a.mp3"), QStringLiteral("clip.mp4")};
        // Extensions are matched without regard to case, as "b.MKV" shows.
        QTest::newRow("other movie and audio types")
            << QStringList{QStringLiteral("b.MKV"), QStringLiteral("c.wav"),
                           QStringLiteral("d.m4a"), QStringLiteral("e.mov")}
            << QStringList{QStringLiteral("b.MKV"), QStringLiteral("c.wav"),
                           QStringLiteral("d.m4a"), QStringLiteral("e.mov")};
        // Four ways to be refused: no extension, a folder named like an audio file, a type that is
        // not media, and a dot with nothing after it.
        QTest::newRow("nothing usable")
            << QStringList{QStringLiteral("readme"), QStringLiteral("folder.mp3/"),
                           QStringLiteral("doc.pdf"), QStringLiteral("x.")}
            << QStringList{};
    }
    void dropTakesMediaOnly() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, taken);
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (const QString &name : names) {
            const QString path = dir.filePath(name);
            // A slash at the end marks a name as a folder. cleanPath strips it from the URL below,
            // so the path then looks like that of an audio file and just the disk tells them
            // apart.
            if (name.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(path);
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
            urls.append(QUrl::fromLocalFile(QDir::cleanPath(path)));
        }
        StoreRig rig;
        // The files are empty and have no length to measure, so the rig's fake reports two seconds
        // for any of them.
        rig.fake->instantDuration = [](const QString &) { return 2.0; };
        HomeViewModel home;
        home.setStore(rig.store.get());
        // The answer comes back from the call itself, before the document exists; the document is
        // waited for below with QTRY_COMPARE, which keeps the event loop running until it appears
        // or time runs out.
        QCOMPARE(home.importDropped(urls), !taken.isEmpty());
        // All taken files go into one new document, in drop order.
        QTRY_COMPARE(rig.store->maps().size(), taken.isEmpty() ? 0 : 1);
        // Without this, first() below would be called on an empty list.
        if (taken.isEmpty())
            return;
        QStringList suffixes;
        // Just the suffixes are compared, in order, so the test does not depend on how the stored
        // files are named.
        for (const Recording &r : rig.store->maps().first().recordings)
            suffixes.append(QFileInfo(r.audioFileName).suffix());
        QStringList expected;
        // The stored suffix is in small letters, so "b.MKV" is expected as "mkv".
        for (const QString &name : taken)
            expected.append(QFileInfo(name).suffix().toLower());
        QCOMPARE(suffixes, expected);
    }

    void dialogFilterCoversTheThreeTypes() {
        const QStringList filters = HomeViewModel::importNameFilters();
        QCOMPARE(filters.size(), 1);
        // The pattern doubles as the failure message, which tells which of the five is missing.
        for (const char *pattern : {"*.mp3", "*.wav", "*.m4a", "*.mp4", "*.mov"})
            QVERIFY2(filters.first().contains(QLatin1String(pattern)), pattern);
        // The dialog is narrower than a drop: an .mkv file is taken when dropped but is not among
        // the patterns offered here.
        QVERIFY(!filters.first().contains(QLatin1String("*.mkv")));
    }
};

QUILLORY_TEST_MAIN(TestHomeViewModel)
#include "tst_homeviewmodel.moc"

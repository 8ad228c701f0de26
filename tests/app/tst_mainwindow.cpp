/*
 * Loads the real Main.qml once and drives it through key presses, mouse clicks and the view models
 * found in its item tree. Helpers look up the root view and its layers by object name, and most
 * results are awaited because layers load, fade and close over several event loop turns. The
 * window and the shared MindMapStore live on from case to case, so a case takes down what it put
 * up, and init() waits for leftover processing to finish. The two table-driven cover tests open a
 * layer through cover() and compare snapshots from state() around a key press.
 */
#include "SessionRow.h"
#include "TestMain.h"
#include "app/ContentViewModel.h"
#include "app/QuilloryApp.h"
#include "store/MindMapStore.h"
#include "ui/theme/ThemeColors.h"
#include "update/Updater.h"
#include "views/home/HomeViewModel.h"
#include "views/map/MindMapDetailViewModel.h"
#include "views/recording/RecordingViewModel.h"

#include <functional>

#include <QKeySequence>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The id as upper-case text without braces, the form in which this test hands ids to the view
// models.
QString text(const QUuid &id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Saves a new document with this title in the shared store and returns its id. The document stays
// there for the cases that follow, so tests compare document counts before and after a step and do
// not expect a fixed number.
QUuid liveDocument(const QString &title) {
    MindMapDocument document;
    document.title = title;
    MindMapStore::shared().save(document);
    return document.id;
}

// Something over the screens, and how the test puts it up and takes it down.
struct Cover {
    // Both functions run later than the call that builds them, so whatever they capture must still
    // be valid then.
    std::function<void()> open;
    std::function<void()> close;
};

} // namespace

// The main window as the program loads it: its menu commands' shortcuts
// reach the root view, its layers follow the root view's state, a recording
// screen records into what it was opened for, and keys act only on the
// topmost layer.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Borrowed from the engine, which owns the root objects it loads. It is valid only between
    // initTestCase() and cleanupTestCase().
    QQuickWindow *m_window = nullptr;

    // Searches depth first through the visual children, the item itself included, and returns the
    // first match. This differs from findChild(), which follows QObject ownership. A null start or
    // no match gives null, so lookups can be chained.
    static QQuickItem *findIn(QQuickItem *item, const QString &name) {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }

    // Whether the named layer of the root view is shown.
    bool shown(const QString &layer) const {
        // Reads the layer's own "shown" property and not its visibility. A layer that cannot be
        // found counts as not shown.
        QQuickItem *item = findIn(m_window->contentItem(), layer);
        return item && item->property("shown").toBool();
    }

    // Looked up afresh on each call. It is null when the view is absent, which initTestCase()
    // rules out before the cases use it without a check.
    ContentViewModel *root() const {
        QQuickItem *view = findIn(m_window->contentItem(), QStringLiteral("contentView"));
        return view ? view->property("model").value<ContentViewModel *>() : nullptr;
    }

    void press(const QKeySequence &keys) { QTest::keySequence(m_window, keys); }

    // The object that the layer's loader has made, or null while nothing is loaded. A loaded item
    // does not mean that the layer is shown, and the other way round, so the tests wait for each
    // separately.
    QObject *layerItem(const QString &layer) const {
        QQuickItem *loader = findIn(m_window->contentItem(), layer);
        return loader ? loader->property("item").value<QObject *>() : nullptr;
    }

    // Null while no recording screen is loaded. During a change of screens it may still be the
    // earlier screen's model, so callers that need the new one compare its target or its address.
    RecordingViewModel *recordingScreen() const {
        QObject *screen = layerItem(QStringLiteral("recordingLayer"));
        return screen ? screen->property("model").value<RecordingViewModel *>() : nullptr;
    }

    HomeViewModel *home() const {
        QObject *screen = layerItem(QStringLiteral("homeLayer"));
        return screen ? screen->property("viewModel").value<HomeViewModel *>() : nullptr;
    }

    MindMapDetailViewModel *mapScreen() const {
        QObject *screen = layerItem(QStringLiteral("mapLayer"));
        return screen ? screen->property("viewModel").value<MindMapDetailViewModel *>() : nullptr;
    }

    // Ends the open recording screen without keeping anything.
    void discardRecording() {
        // Waits for the root view to report a recording first, since the screen's model is looked
        // up right after. The long limits leave time for a session to be adopted and then let go.
        // Returning only when the main window has the focus again matters because the next key
        // press is meant for it.
        QTRY_VERIFY(root()->recording());
        RecordingViewModel *screen = recordingScreen();
        QVERIFY(screen);
        // A resumed session is adopted before it can be let go.
        QTRY_VERIFY_WITH_TIMEOUT(screen->canCancel(), 20000);
        screen->discardRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!root()->recording(), 20000);
        // The recording's floating widget is gone, and the keys reach this
        // window again.
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_window);
    }

    // Also leaves an open map. Both waits are needed: the layer has to show, and its view model
    // has to exist before a test calls home() and uses the result directly.
    void showHome() {
        root()->back();
        QTRY_VERIFY(shown(QStringLiteral("homeLayer")));
        QTRY_VERIFY(home());
    }

    // Opens the map by its text id and waits for the layer and its view model, so mapScreen() can
    // be used without a null check afterwards.
    void showMap(const QUuid &id) {
        root()->openMap(text(id));
        QTRY_VERIFY(shown(QStringLiteral("mapLayer")));
        QTRY_VERIFY(mapScreen());
    }

    // Everything a stray key could change, on screen and on disk.
    QString state() const {
        // Builds one line of text from the flags, so that a failed comparison prints which of them
        // changed. The number of documents is included to catch a key that creates or deletes
        // something.
        const MindMapStore &store = MindMapStore::shared();
        QStringList parts{
            QStringLiteral("open %1 %2").arg(root()->openMapIdText()).arg(root()->showsMap()),
            QStringLiteral("note %1").arg(root()->writingNote()),
            QStringLiteral("recording %1").arg(root()->recording()),
            QStringLiteral("settings %1").arg(root()->showSettings()),
            QStringLiteral("overlay %1").arg(int(root()->overlay())),
            QStringLiteral("documents %1").arg(store.maps().size()),
        };
        // A screen's own flags count only while it is the current one: the home screen's when no
        // map shows, the map's when one does. The snapshot therefore does not depend on whether
        // the other screen's item is still loaded.
        if (const HomeViewModel *h = home(); h && root()->showsMap() == false)
            parts << QStringLiteral("home %1 %2 %3 %4")
                         .arg(h->showImporter())
                         .arg(h->menuOpen())
                         .arg(h->renameOpen())
                         .arg(h->deleteOpen());
        if (const MindMapDetailViewModel *m = mapScreen(); m && root()->showsMap())
            parts << QStringLiteral("map %1").arg(int(m->overlay()));
        return parts.join(QStringLiteral(", "));
    }

    // Turns a cover's name from the test tables into the calls that open and close it. The
    // document id is captured by value, so the result does not depend on the caller's argument. A
    // name that matches none of the checks gets the last pair, the recording screen over the
    // add-note dialog, so a misspelt name would end up there too.
    Cover cover(const QString &name, const QUuid &document) {
        MindMapStore &store = MindMapStore::shared();
        // One file being imported is enough to make the store busy and bring up the processing
        // panel; setting the count back to 0 takes it down.
        if (name == QStringLiteral("processing"))
            return {[&store] { store.processing()->setImportingFiles(1); },
                    [&store] { store.processing()->setImportingFiles(0); }};
        if (name == QStringLiteral("recording screen"))
            return {[this] { root()->startNewRecording(); }, [this] { discardRecording(); }};
        if (name == QStringLiteral("add-note dialog"))
            return {[this] { root()->newNote(); }, [this] { root()->cancelNote(); }};
        if (name == QStringLiteral("settings"))
            return {[this] { root()->openSettings(); }, [this] { root()->closeSettings(); }};
        // A list with one default session brings up the prompt, and an empty list removes it.
        if (name == QStringLiteral("recovery prompt"))
            return {[&store] { store.recordings()->setUnfinishedRecordings({RecordingSession()}); },
                    [&store] { store.recordings()->setUnfinishedRecordings({}); }};
        if (name == QStringLiteral("card menu"))
            return {[this, document] {
                        home()->openMenuAtPoint(text(document), {}, {10, 10});
                    },
                    [this] { home()->dismissMenu(); }};
        if (name == QStringLiteral("rename dialog"))
            return {[this, document] {
                        // startRename() takes no document, so the card is chosen by opening its
                        // menu first. The menu is dismissed before the dialog starts, which leaves
                        // the dialog as the only cover. The delete dialog below is reached in the
                        // same way.
                        home()->openMenuAtPoint(text(document), {}, {10, 10});
                        home()->dismissMenu();
                        home()->startRename();
                    },
                    [this] { home()->cancelRename(); }};
        if (name == QStringLiteral("delete dialog"))
            return {[this, document] {
                        home()->openMenuAtPoint(text(document), {}, {10, 10});
                        home()->dismissMenu();
                        home()->askDelete();
                    },
                    [this] { home()->cancelDelete(); }};
        if (name == QStringLiteral("map's add-note dialog"))
            return {[this] { mapScreen()->requestAddNote(); },
                    [this] { mapScreen()->cancelAddNote(); }};
        // The recording screen over the add-note dialog.
        return {[this] {
                    // The note comes first so that the recording screen lies above it. Closing
                    // runs in the opposite order, since the recording has to end before the dialog
                    // is the top layer again.
                    root()->newNote();
                    root()->startNewRecording();
                },
                [this] {
                    discardRecording();
                    root()->cancelNote();
                }};
    }

    // Names other than "map" lead to the home screen. The document matters only for the map.
    void onScreen(const QString &screen, const QUuid &document) {
        if (screen == QStringLiteral("map"))
            showMap(document);
        else
            showHome();
    }

private slots:
    void initTestCase() {
        // The application's start-up runs before the engine loads the QML. The load itself returns
        // nothing, so a failure shows as an empty list of root objects.
        QuilloryApp::startUp();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QVERIFY(root());
    }

    // A recording an earlier case left behind is filed and processed; the
    // processing panel would cover the next case.
    void init() {
        // Runs before every case and every data row. The store has to be idle first, because the
        // panel follows it; the second wait covers the time the panel takes to go.
        QTRY_VERIFY_WITH_TIMEOUT(!MindMapStore::shared().processing()->isBusy(), 120000);
        QTRY_VERIFY(!shown(QStringLiteral("processingOverlay")));
    }

    void shortcutsAreDisabledWhileBusy() {
        MindMapStore &store = MindMapStore::shared();
        // An import count of 1 makes the program busy without any real work. The test waits for
        // the panel before pressing keys, as the shortcuts could otherwise still be live.
        store.processing()->setImportingFiles(1);
        QTRY_VERIFY(shown(QStringLiteral("processingOverlay")));
        press(QKeySequence(Qt::CTRL | Qt::Key_N));
        press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QVERIFY(!root()->requestNewRecording());
        QVERIFY(!root()->showSettings());
        QVERIFY(!root()->recording());
        store.processing()->setImportingFiles(0);
        QTRY_VERIFY(!shown(QStringLiteral("processingOverlay")));
    }

    void newRecordingAndSettingsFromTheKeyboard() {
        // Settings go up first so that the recording has something to cover. At the end the panel
        // must return by itself, without a second request.
        press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QTRY_VERIFY(shown(QStringLiteral("settingsOverlay")));

        // New Recording while the settings panel shows: the recording screen
        // opens and the panel waits for it.
        press(QKeySequence(Qt::CTRL | Qt::Key_N));
        QTRY_VERIFY(shown(QStringLiteral("recordingLayer")));
        QVERIFY(!shown(QStringLiteral("settingsOverlay")));
        // The request for settings stays set while its layer is hidden. That kept flag is what
        // brings the panel back once the recording ends.
        QVERIFY(root()->showSettings());

        // Ended through the screen: a recording left to the store would be
        // filed and processed while later cases run.
        discardRecording();
        QTRY_VERIFY(shown(QStringLiteral("settingsOverlay")));
        QVERIFY(!shown(QStringLiteral("recordingLayer")));
        root()->closeSettings();
        QTRY_VERIFY(!shown(QStringLiteral("settingsOverlay")));
    }

    // The home and map screens' Settings reach the root view; an update
    // that comes to need its prompt closes the panel so that the prompt
    // shows.
    void settingsFromTheScreensGiveWayToAnUpdate_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("home") << "home";
        QTest::newRow("map") << "map";
    }
    void settingsFromTheScreensGiveWayToAnUpdate() {
        QFETCH(QString, screen);
        const QUuid document = liveDocument(QStringLiteral("Settings"));
        onScreen(screen, document);
        // Goes through the screen's own view model, not the root's, so the check that follows
        // proves the request travels from the screen to the root view.
        if (screen == QStringLiteral("map"))
            mapScreen()->openSettings();
        else
            home()->openSettings();
        QVERIFY(root()->showSettings());
        QTRY_VERIFY(shown(QStringLiteral("settingsOverlay")));

        Updater &updater = Updater::shared();
        // Puts the updater into its "found" stage as a preview, which needs the prompt. The
        // settings flag is checked without waiting, so it has to be cleared before preview()
        // returns; the layers themselves may take longer to change.
        QVERIFY(updater.preview(QStringLiteral("found")));
        QVERIFY(!root()->showSettings());
        QTRY_VERIFY(shown(QStringLiteral("updateOverlay")));
        QVERIFY(!shown(QStringLiteral("settingsOverlay")));
        // Back to idle, which takes the prompt down. The updater is shared, so a stage left set
        // would cover the later cases.
        updater.setStage(Updater::Stage::of(Updater::Stage::idle));
        QTRY_VERIFY(!shown(QStringLiteral("updateOverlay")));
        showHome();
    }

    // The menu bar and its menus are drawn in the theme's paper and ink, and
    // each command shows its shortcut.
    void menuBarInTheThemeWithShortcuts_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::newRow("modern") << AppTheme::Modern;
        QTest::newRow("vintage") << AppTheme::Vintage;
    }
    void menuBarInTheThemeWithShortcuts() {
        QFETCH(AppTheme, theme);
        // The theme belongs to the shared store and outlasts the row, so the end of the test sets
        // it back to Modern.
        MindMapStore::shared().appearance()->setAppTheme(theme);
        auto *bar = m_window->property("menuBar").value<QQuickItem *>();
        QVERIFY(bar);
        auto *background = bar->property("background").value<QQuickItem *>();
        QVERIFY(background);
        // Retries until the bar has taken on the new theme. The checks on the items further down
        // compare once, which works because the theme has settled by then.
        QTRY_COMPARE(background->property("color").value<QColor>(), ThemeColors::paper(theme));
        // Each pair holds an item's object name and the exact shortcut text its label must show.
        const QList<std::pair<const char *, const char *>> items = {
            {"newRecordingItem", "Ctrl+N"}, {"settingsItem", "Ctrl+,"}, {"quitItem", "Ctrl+Q"}};
        // The File menu opened.
        auto *first = m_window->findChild<QQuickItem *>(QStringLiteral("newRecordingItem"));
        QVERIFY(first);
        // The menu is reached through one of its items. It must be fully open before the labels
        // are checked, since an item inside a closed menu is not visible.
        auto *menu = first->property("menu").value<QObject *>();
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        for (const auto &[name, keys] : items) {
            auto *item = m_window->findChild<QQuickItem *>(QLatin1String(name));
            QVERIFY2(item, name);
            auto *label = item->findChild<QQuickItem *>(QStringLiteral("shortcutLabel"));
            QVERIFY2(label, name);
            QCOMPARE(label->property("text").toString(), QLatin1String(keys));
            QVERIFY(label->property("visible").toBool());
            // Compares 8-bit channel values. QColor's own equality also looks at the colour model
            // and at finer component values, so two colours that look the same could differ.
            QCOMPARE(label->property("color").value<QColor>().rgba(),
                     ThemeColors::muted(theme).rgba());
            auto *back = item->property("background").value<QQuickItem *>();
            QVERIFY(back);
            QCOMPARE(back->property("color").value<QColor>().alpha(), 0); // paper shows
        }
        QMetaObject::invokeMethod(menu, "close");
        // Waits until the menu is gone, including any closing transition, so that it does not take
        // keys from the next case.
        QTRY_VERIFY(!menu->property("visible").toBool());
        MindMapStore::shared().appearance()->setAppTheme(AppTheme::Modern);
    }

    // The notice of a change that could not be kept is made while the store
    // holds one, says why, owns the keys, and goes with Return.
    void saveProblemNoticeComesWithAProblem() {
        MindMapStore &store = MindMapStore::shared();
        QQuickItem *notice = findIn(m_window->contentItem(), QStringLiteral("saveProblemNotice"));
        QVERIFY(notice);
        // The loader has no item while the store has no problem. This also confirms that no
        // earlier case left one behind.
        QVERIFY(!notice->property("item").value<QQuickItem *>());
        // A duration that is not a number cannot be written.
        MindMapDocument broken;
        Recording recording;
        recording.duration = qQNaN();
        broken.recordings.append(recording);
        // The save must fail and leave a problem text in the store. That text is what makes the
        // notice load.
        QVERIFY(!store.save(broken));
        QVERIFY(!store.saveProblem().isEmpty());
        QTRY_VERIFY(notice->property("item").value<QQuickItem *>());
        auto *reason = findIn(notice, QStringLiteral("reason"));
        QVERIFY(reason);
        QTRY_VERIFY(reason->isVisible());
        QCOMPARE(reason->property("text").toString(), store.saveProblemReason());
        // Sent to the window, not to the notice, so it works only if the notice holds the keys.
        // Return must clear the problem in the store, and the loader then drops its item.
        press(QKeySequence(Qt::Key_Return));
        QTRY_VERIFY(store.saveProblem().isEmpty());
        QTRY_VERIFY(!notice->property("item").value<QQuickItem *>());
        // The refused document must not have entered the store in memory either.
        QVERIFY(!store.findDocument(broken.id));
    }

    // The About window is made the first time the menu asks for it, not at
    // start-up; asking again brings the same window forward.
    void aboutItemOpensOneAboutWindow() {
        // Holds only as long as no earlier case has asked for the About window, because the window
        // is kept once made.
        QVERIFY(!m_window->property("aboutWindow").value<QQuickWindow *>());
        auto *item = m_window->findChild<QQuickItem *>(QStringLiteral("aboutItem"));
        QVERIFY(item);
        // Emits the item's signal directly, so the menu does not have to be open.
        QVERIFY(QMetaObject::invokeMethod(item, "triggered"));
        QTRY_VERIFY(m_window->property("aboutWindow").value<QQuickWindow *>());
        // A guarded pointer turns null if the window is destroyed. The later comparison with the
        // property therefore proves that closing only hid the window and the second request showed
        // the same one.
        QPointer<QQuickWindow> about = m_window->property("aboutWindow").value<QQuickWindow *>();
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->title(), item->property("text").toString());
        QVERIFY(!about->title().isEmpty());
        QCOMPARE(about->transientParent(), m_window);
        about->close();
        QTRY_VERIFY(!about->isVisible());
        QVERIFY(QMetaObject::invokeMethod(item, "triggered"));
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(m_window->property("aboutWindow").value<QQuickWindow *>(), about.data());
        about->close();
        // The closed About window may have had the focus, so the main window is activated again
        // for the key presses of later cases.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    // Add New Recording on a map records into that map, also while the
    // previous screen still fades out; New Recording makes a new document.
    void recordingScreenIsMadeForItsTarget() {
        const QUuid a = liveDocument(QStringLiteral("Garden plan"));
        const QUuid b = liveDocument(QStringLiteral("Budget"));
        showMap(a);
        press(QKeySequence(Qt::CTRL | Qt::Key_R));
        QTRY_VERIFY(shown(QStringLiteral("recordingLayer")));
        // Guarded because the model may go away with its screen. A plain pointer could dangle, and
        // a new model placed at the same address would then look like the old one.
        QPointer<RecordingViewModel> first = recordingScreen();
        QVERIFY(first);
        QCOMPARE(first->target().mapId, std::optional<QUuid>(a));
        QCOMPARE(first->titleText(), QStringLiteral("Add New Recording · Garden plan"));
        discardRecording();

        // No wait for the old screen to fade: the second map and its recording follow at once. The
        // test waits for a model other than the first, since a stale one would still carry the
        // first map's target.
        showMap(b);
        press(QKeySequence(Qt::CTRL | Qt::Key_R));
        QTRY_VERIFY(root()->recording());
        QTRY_VERIFY(recordingScreen() && recordingScreen() != first);
        QCOMPARE(recordingScreen()->target().mapId, std::optional<QUuid>(b));
        // Ties the screen to the root view's current request, not merely to the right map.
        QCOMPARE(recordingScreen()->target().id, root()->recordingTarget()->id);
        discardRecording();

        showHome();
        // With no map open, both shortcuts must start a recording without a map id, titled "New
        // Recording". The wait compares target ids, so the model left from the previous round does
        // not count.
        for (const QKeySequence &keys :
             {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
            press(keys);
            QTRY_VERIFY(recordingScreen() &&
                        recordingScreen()->target().id == root()->recordingTarget()->id);
            QVERIFY(!recordingScreen()->target().mapId);
            QCOMPARE(recordingScreen()->titleText(), QStringLiteral("New Recording"));
            discardRecording();
        }
    }

    // Resume on the second of two unfinished sessions continues that one.
    void resumeContinuesTheChosenSession() {
        MindMapStore &store = MindMapStore::shared();
        showHome();
        RecordingSession first;
        first.mapId = liveDocument(QStringLiteral("First"));
        RecordingSession second;
        second.mapId = liveDocument(QStringLiteral("Second"));
        // Sixty seconds apart, so the two sessions differ in their start time as well as in their
        // ids and maps.
        second.startedAt = first.startedAt.addSecs(60);
        store.recordings()->setUnfinishedRecordings({first, second});
        QTRY_VERIFY(shown(QStringLiteral("recoveryOverlay")));

        QQuickItem *row = nullptr;
        // The macro evaluates the assignment again on each attempt, so the row is picked up as
        // soon as the prompt has built it and stays in the variable for the next lines.
        QTRY_VERIFY((row = sessionRow(m_window->contentItem(), second.id)) != nullptr);
        QQuickItem *resume = findIn(row, QStringLiteral("resumeButton"));
        QVERIFY(resume);
        // Waits until the overlay is fully opaque, so the click does not fall into its fade in.
        QTRY_COMPARE(findIn(m_window->contentItem(), QStringLiteral("recoveryOverlay"))->opacity(),
                     1.0);
        // Clicks the middle of the button, converted from its own coordinates to the window's. A
        // button 100 by 40 would be hit at its local point (50, 20).
        QTest::mouseClick(
            m_window, Qt::LeftButton, {},
            resume->mapToScene(QPointF(resume->width() / 2, resume->height() / 2)).toPoint());
        QTRY_VERIFY(root()->recording());
        QVERIFY(recordingScreen());
        QCOMPARE(recordingScreen()->target().resume, std::optional<RecordingSession>(second));
        QCOMPARE(recordingScreen()->target().mapId, second.mapId);
        // Resuming takes the chosen session off the list and leaves the other one. That remaining
        // entry would bring the prompt back after the recording, so the list is emptied at the
        // end.
        QCOMPARE(store.recordings()->unfinishedRecordings(), QList<RecordingSession>{first});
        discardRecording();
        store.recordings()->setUnfinishedRecordings({});
        QTRY_VERIFY(!shown(QStringLiteral("recoveryOverlay")));
    }

    // Under every cover, the keys of the layers below change nothing.
    void keysUnderACover_data() {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QKeySequence>("keys");
        // Shortcuts that could act on the home screen if its layer still listened. The lists give
        // 40 rows: 8 home covers and 4 map covers with 3 keys each, and 4 more for the stacked
        // case.
        const QList<QKeySequence> homeKeys{QKeySequence(Qt::CTRL | Qt::Key_I),
                                           QKeySequence(Qt::CTRL | Qt::Key_T),
                                           QKeySequence(Qt::CTRL | Qt::Key_R)};
        const QList<QKeySequence> mapKeys{QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                                          QKeySequence(Qt::CTRL | Qt::Key_T),
                                          QKeySequence(Qt::CTRL | Qt::Key_R)};
        const QStringList homeCovers{
            QStringLiteral("processing"),      QStringLiteral("recording screen"),
            QStringLiteral("add-note dialog"), QStringLiteral("settings"),
            QStringLiteral("recovery prompt"), QStringLiteral("card menu"),
            QStringLiteral("rename dialog"),   QStringLiteral("delete dialog")};
        const QStringList mapCovers{QStringLiteral("processing"),
                                    QStringLiteral("recording screen"), QStringLiteral("settings"),
                                    QStringLiteral("map's add-note dialog")};
        for (const QString &cover : homeCovers)
            for (const QKeySequence &keys : homeKeys)
                QTest::addRow("%s, home, %s", qPrintable(cover), qPrintable(keys.toString()))
                    << cover << "home" << keys;
        for (const QString &cover : mapCovers)
            for (const QKeySequence &keys : mapKeys)
                QTest::addRow("%s, map, %s", qPrintable(cover), qPrintable(keys.toString()))
                    << cover << "map" << keys;
        // The add-note dialog's own keys under the recording screen.
        for (const QKeySequence &keys :
             homeKeys + QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Return)})
            QTest::addRow("recording screen over the add-note dialog, home, %s",
                          qPrintable(keys.toString()))
                << "recording screen over the add-note dialog"
                << "home" << keys;
    }

    void keysUnderACover() {
        QFETCH(QString, cover);
        QFETCH(QString, screen);
        QFETCH(QKeySequence, keys);
        // Made on the first row and reused by the others, so the store does not gain a document
        // per row.
        static const QUuid document = liveDocument(QStringLiteral("Under a cover"));
        onScreen(screen, document);
        // The fetched string "cover" hides the method of the same name, hence the explicit this.
        const Cover c = this->cover(cover, document);
        c.open();
        // A cover from outside the screen also takes its input; the screen's
        // own dialogs and menus leave it enabled, under them.
        const bool inside =
            cover.contains(QStringLiteral("menu")) || cover.contains(QStringLiteral("rename")) ||
            cover.contains(QStringLiteral("delete")) || cover.startsWith(QStringLiteral("map's"));
        QQuickItem *layer = findIn(m_window->contentItem(), screen == QStringLiteral("map")
                                                                ? QStringLiteral("mapLayer")
                                                                : QStringLiteral("homeLayer"));
        // Compared once, without retrying, so the layer has to be disabled by the time open()
        // returns. For example, "settings" expects a disabled screen, while "card menu" and "map's
        // add-note dialog" expect an enabled one, which makes the key check harder to pass. The
        // plain "add-note dialog" belongs to the root view and counts as outside.
        QCOMPARE(layer->isEnabled(), inside);
        // Taken after the cover has opened, so the cover's own flags are part of the baseline and
        // only an effect of the key can make a difference.
        const QString before = state();
        press(keys);
        // Lets queued work run first, so that a delayed effect of the key would show in the
        // comparison.
        QCoreApplication::processEvents();
        QCOMPARE(state(), before);
        c.close();
        // The next row presses keys straight away, so the screen has to accept input again.
        QTRY_VERIFY(layer->isEnabled());
    }

    // Escape acts on the topmost layer only: it closes the cover and leaves
    // what is under it as it was.
    void escapeClosesOnlyTheCover_data() {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("screen");
        // Ten rows, seven on the home screen and three on the map. The processing panel and the
        // recovery prompt are not among them.
        for (const char *cover :
             {"recording screen", "add-note dialog", "settings", "card menu", "rename dialog",
              "delete dialog", "recording screen over the add-note dialog"})
            QTest::addRow("%s, home", cover) << cover << "home";
        for (const char *cover : {"recording screen", "settings", "map's add-note dialog"})
            QTest::addRow("%s, map", cover) << cover << "map";
    }

    void escapeClosesOnlyTheCover() {
        QFETCH(QString, cover);
        QFETCH(QString, screen);
        static const QUuid document = liveDocument(QStringLiteral("Under Escape"));
        onScreen(screen, document);
        // For the stacked case the note is opened beforehand, so it belongs to the state that
        // Escape must preserve. The cover is then only the recording screen, as the combined cover
        // would open the note itself.
        const bool underNote = cover.endsWith(QStringLiteral("over the add-note dialog"));
        if (underNote)
            root()->newNote();
        const QString below = state();
        const Cover c =
            this->cover(underNote ? QStringLiteral("recording screen") : cover, document);
        c.open();
        // Makes sure the cover really changed something. Without this, a cover that never opened
        // would pass the final comparison.
        QVERIFY(state() != below);
        press(QKeySequence(Qt::Key_Escape));
        // Escape replaces the cover's close function, which is never called here. The comparison
        // retries because a recording screen takes time to end.
        QTRY_COMPARE(state(), below);
        if (underNote)
            root()->cancelNote();
    }

    // Destroying the engine also destroys the window it loaded, so m_window must not be used after
    // this.
    void cleanupTestCase() { m_engine.reset(); }
};

QUILLORY_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

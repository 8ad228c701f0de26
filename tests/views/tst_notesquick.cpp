/*
 * Drives the notes page and the add-note dialog through simulated clicks and key presses, and
 * checks both what is drawn and what reaches the user defaults. A test for the page saves a
 * document in the shared store and passes its id to the QML view, so the save has to come before
 * the view is shown. Items are then found by object name in the live scene. The store, its theme
 * and the user defaults are shared by the whole run, so the tests clear or restore what they
 * change, and the window is torn down after each test.
 */
#include "ScreenHost.h"
#include "ScriptedServices.h"
#include "TestMain.h"
#include "model/AppSettings.h"
#include "model/DocumentCoding.h"
#include "platform/settings/UserDefaults.h"
#include "store/MindMapStore.h"
#include "views/map/notes/NotesSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The notes page and the add-note dialog driven by mouse and keys: rows
// that open and close, the reading controls and their shortcuts, and the
// dialog's enabling, keys and pasting.
namespace {

// The same shared store that the shown page reads, which is how a document saved here can be
// opened by id alone.
MindMapStore &store() {
    return MindMapStore::shared();
}

// Saves a small document that fills the parts of the page, and returns its id as text for the
// view's mapId. The spoken recording comes first and the typed one second; the page lists the
// newest first, so the typed note becomes the top row.
QString noteDocument() {
    MindMapDocument d;
    d.title = QStringLiteral("Reading");
    Recording spoken;
    spoken.duration = 754;
    spoken.transcript = QStringLiteral("The spoken words.");
    Recording typed;
    typed.isText = true;
    typed.transcript = QStringLiteral("Typed words here");
    d.recordings = {spoken, typed};
    d.note.overview = QStringLiteral("An overview long enough to read.");
    d.note.sections = {NoteSection{QStringLiteral("First"), {QStringLiteral("A point")}}};
    d.note.actionItems = {QStringLiteral("Do it")};
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, d.title}};
    store().save(d);
    return DocumentCoding::uuidText(d.id);
}

// A document whose one typed note has about five megabytes of text, in
// lines of a few sentences; the last line names itself.
QString largeNoteDocument() {
    // Returns an id for mapId, as noteDocument() does. The differing first and last lines let a
    // test tell which end of the text is on screen.
    MindMapDocument d;
    d.title = QStringLiteral("Long");
    QString text;
    const QString line =
        QStringLiteral("A line of a long pasted note, with words enough to wrap once or twice "
                       "across the page at its usual width, and a little more to read.\n");
    text.reserve(5'000'100);
    // Whole lines are appended until the length reaches five million, so the last repeated line is
    // complete and its newline puts the closing sentence on a line of its own.
    while (text.size() < 5'000'000)
        text += line;
    text += QStringLiteral("The very last line.");
    Recording typed;
    typed.isText = true;
    typed.transcript = text;
    d.recordings = {typed};
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, d.title}};
    store().save(d);
    return DocumentCoding::uuidText(d.id);
}

// Reads the stored size rather than the one drawn. An invalid or unreadable QVariant converts to
// 0.0, so a missing value cannot pass for 1.0.
double storedScale() {
    return UserDefaults::shared().value(AppSettings::notesTextScaleKey).toDouble();
}

} // namespace

class TestNotesQuick : public QObject {
    Q_OBJECT
private:
    ScriptedServices services;
    // Built inside the tests instead of once, because they need different QML, window sizes or
    // defaults set beforehand. Declared after the services, so it would be destroyed before them.
    std::unique_ptr<ScreenHost> host;

    QQuickItem *item(const QString &name) { return host->find(name); }
    // A missing item gives an empty string instead of a crash, so a QTRY_COMPARE on the text can
    // keep polling until the item appears.
    QString textOf(const QString &name) {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // The transcripts shown, in list order.
    int openRows() {
        // Counts the visible transcripts by walking the item tree from the window's content item.
        // A hidden item ends the walk of its branch, since nothing below it can be seen.
        int open = 0;
        std::function<void(QQuickItem *)> count = [&](QQuickItem *i) {
            if (!i->isVisible())
                return;
            if (i->objectName() == QLatin1String("recordingTranscript"))
                ++open;
            for (QQuickItem *child : i->childItems())
                count(child);
        };
        count(host->window.contentItem());
        return open;
    }
    // Collects the visible items of one name, parents before children and siblings in child order,
    // so first() and last() follow the order of the rows or text pieces. It walks through hidden
    // items too, but isVisible() is already false for the children of a hidden parent, so they are
    // not added.
    QList<QQuickItem *> all(const QString &name) {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->objectName() == name && i->isVisible())
                found.append(i);
            for (QQuickItem *child : i->childItems())
                walk(child);
        };
        walk(host->window.contentItem());
        return found;
    }

private slots:
    // Runs once before the tests, so the shared store has the scripted services in place before a
    // page is shown.
    void initTestCase() { store().processing()->setProcessingServices(services.services()); }
    // Runs before each test, so that a text size or column choice stored by one test does not
    // become the starting point of the next.
    void init() { UserDefaults::shared().clear(); }
    // Runs after a test even when a check in it failed, so the old window is gone before the next
    // test clears the defaults.
    void cleanup() { host.reset(); }

    // Rows start closed; a click opens one, a second click closes it.
    void rowsOpenAndClose() {
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("NotesView { hasAddText: true }",
                           {{QStringLiteral("mapId"), noteDocument()}}));
        QCOMPARE(all(QStringLiteral("recordingRowLabel")).size(), 2);
        QCOMPARE(openRows(), 0);
        // The top row is the typed note, the last recording in the document. The pointer is used
        // again for the second click, but its centre is worked out afresh then.
        QQuickItem *newest = all(QStringLiteral("recordingRowLabel")).first();
        QTest::mouseClick(&host->window, Qt::LeftButton, {}, host->centreOf(newest));
        QTRY_COMPARE(openRows(), 1);
        QCOMPARE(textOf(QStringLiteral("recordingTranscript")), QStringLiteral("Typed words here"));
        // The list at the page's end, for a person to look at.
        QQuickItem *scroller = item(QStringLiteral("notesScroller"));
        // The lower bound of 0 covers a page shorter than its viewport, where the difference would
        // be negative.
        scroller->setProperty(
            "contentY",
            std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
        for (AppTheme theme : {AppTheme::Vintage, AppTheme::Modern}) {
            store().appearance()->setAppTheme(theme);
            host->settle();
            host->screenshot(QStringLiteral("notes-list-") + rawValue(theme));
        }
        // The theme belongs to the shared store, so it is put back here or later tests would be
        // drawn in the modern one. The scroll position goes back to the top so that the row's
        // label is inside the window again for the click.
        store().appearance()->setAppTheme(AppTheme::Vintage);
        scroller->setProperty("contentY", 0);
        QTest::mouseClick(&host->window, Qt::LeftButton, {}, host->centreOf(newest));
        QTRY_COMPARE(openRows(), 0);
    }

    // A typed note of five megabytes: the page opens, the row opens on the
    // text's beginning, and its end shows when the page is scrolled there.
    void largeNoteOpens() {
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("NotesView { hasAddText: true }",
                           {{QStringLiteral("mapId"), largeNoteDocument()}}));
        QQuickItem *label = item(QStringLiteral("recordingRowLabel"));
        QVERIFY(label);
        QTest::mouseClick(&host->window, Qt::LeftButton, {}, host->centreOf(label));
        // Opening may take long with this much text, so the wait is raised to 30 seconds from
        // QTest's usual five.
        QTRY_COMPARE_WITH_TIMEOUT(openRows(), 1, 30000);
        QQuickItem *scroller = item(QStringLiteral("notesScroller"));
        // The long text is shown as several items, and this reads the visible ones afresh at each
        // call, top to bottom. The list changes as the page scrolls, so a copy kept from earlier
        // would be out of date.
        auto shownTexts = [&] {
            QStringList texts;
            for (QQuickItem *reading : all(QStringLiteral("readingText")))
                texts.append(reading->property("text").toString());
            return texts;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!shownTexts().isEmpty(), 30000);
        QVERIFY(shownTexts().first().startsWith(QStringLiteral("A line of a long")));
        // Far fewer pieces laid out than the text holds.
        QVERIFY(shownTexts().size() < 10);
        // Scrolled to the end, in steps as the estimates give way to the
        // measured heights.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The macro evaluates this lambda again at each retry. Each attempt therefore
                // jumps to the end as it is known at that moment, lets the page lay out, and looks
                // again; one jump could stop short if the content height then grew.
                scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() -
                                                      scroller->height());
                host->settle(50);
                // The test for an empty list has to come first, as last() must not be called on
                // one.
                return !shownTexts().isEmpty() &&
                       shownTexts().last().endsWith(QStringLiteral("The very last line."));
            }(),
            30000);
    }

    // Ctrl+minus and Ctrl+equals step the size and store it; a double click
    // on the percentage resets it, a single click does nothing.
    void sizeShortcutsAndReset() {
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("NotesView {}", {{QStringLiteral("mapId"), noteDocument()}}));
        QCOMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("100%"));
        host->key(Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("115%"));
        QCOMPARE(storedScale(), 1.15);
        // Two steps down from 1.15 pass through 1.0 to 0.85, the smallest size the controls give.
        host->key(Qt::Key_Minus, Qt::ControlModifier);
        host->key(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("85%"));
        QVERIFY(host->click(QStringLiteral("largerButton")));
        QTRY_COMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("100%"));
        // Moves the size off 100% again, so that both the click without effect and the later reset
        // can be told apart.
        host->key(Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("115%"));
        QVERIFY(host->click(QStringLiteral("percentLabel")));
        // The wait comes before a plain QCOMPARE because the label already reads 115%: checked at
        // once, it would pass even if the click changed the size a moment later.
        host->settle(400);
        QCOMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("115%"));
        host->doubleClick(QStringLiteral("percentLabel"));
        QTRY_COMPARE(textOf(QStringLiteral("percentLabel")), QStringLiteral("100%"));
        QCOMPARE(storedScale(), 1.0);
    }

    // Without the controls (the placeholder of an unbuilt document) the
    // shortcuts do nothing, but the stored size still applies.
    void noShortcutsWithoutTheControls() {
        // Stored before the page is built, so the size is there when the page first reads it.
        UserDefaults::shared().setValue(AppSettings::notesTextScaleKey, 1.6);
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("NotesView { showsControls: false }",
                           {{QStringLiteral("mapId"), noteDocument()}}));
        QVERIFY(!item(QStringLiteral("percentLabel")));
        host->key(Qt::Key_Equal, Qt::ControlModifier);
        host->settle();
        QCOMPARE(storedScale(), 1.6);
        // At 1.6 the centred column may be 874 wide instead of 760, so the width shows that the
        // stored size was used even with no percentage label to read.
        QCOMPARE(item(QStringLiteral("overviewCard"))->width(), 874.0);
    }

    // Switches between the centred column and the full width and back. The window is 1400 wide
    // because the two layouts differ only when there is more room than the 760 bound and its
    // padding.
    void widthToggle() {
        host = std::make_unique<ScreenHost>(QSize(1400, 720));
        QVERIFY(host->show("NotesView {}", {{QStringLiteral("mapId"), noteDocument()}}));
        QCOMPARE(item(QStringLiteral("overviewCard"))->width(), 760.0);
        QVERIFY(host->click(QStringLiteral("fullWidthButton")));
        // Full width leaves 40 of padding on both sides: 1400 - 80 = 1320.
        QTRY_COMPARE(item(QStringLiteral("overviewCard"))->width(), 1400.0 - 80);
        QVERIFY(!UserDefaults::shared().value(AppSettings::notesCenteredKey).toBool());
        QVERIFY(host->click(QStringLiteral("centeredButton")));
        QTRY_COMPARE(item(QStringLiteral("overviewCard"))->width(), 760.0);
    }

    // Add is enabled only for text that is not blank; Escape cancels and
    // Ctrl+Return adds; a click on the dim area changes nothing.
    void dialogKeysAndEnabling() {
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("AddTextDialog {}"));
        // The signals are declared in QML, so there is no C++ member to point to and the spies use
        // the string form of the signal.
        QSignalSpy added(host->root, SIGNAL(add(QString)));
        QSignalSpy cancelled(host->root, SIGNAL(cancel()));
        QQuickItem *add = item(QStringLiteral("addButton"));
        QCOMPARE(add->property("text").toString(), QStringLiteral("Create Quillory"));
        QVERIFY(!add->isEnabled());
        QVERIFY(item(QStringLiteral("editorPlaceholder")));

        // A space and a line break make text that is not empty but is blank. The placeholder goes,
        // since there is text, while Add stays disabled and the count stays at 0 words.
        host->key(Qt::Key_Space);
        host->key(Qt::Key_Return);
        QTRY_VERIFY(!item(QStringLiteral("editorPlaceholder")));
        QVERIFY(!add->isEnabled());
        QCOMPARE(textOf(QStringLiteral("wordCount")), QStringLiteral("0 words"));
        // The shortcut has to respect the same rule as the button. It also leaves no line break
        // behind, as the text compared further down holds just the one from the plain Return.
        host->key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(added.count(), 0);

        host->type(QStringLiteral("word"));
        QTRY_VERIFY(add->isEnabled());
        QCOMPARE(textOf(QStringLiteral("wordCount")), QStringLiteral("1 word"));

        host->clickAt(QPoint(5, 5));
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(added.count(), 0);

        host->key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(added.count(), 1);
        // The text arrives as typed, with its leading space and line break; blankness decides
        // whether Add is enabled, but nothing is trimmed.
        QCOMPARE(added.first().first().toString(), QStringLiteral(" \nword"));
        host->key(Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
    }

    // With a map title the button offers to add instead of create. Pasting after typed text puts
    // the clipboard's text on a new line, so "mine" and "pasted" count as two words and do not run
    // together.
    void dialogPastes() {
        host = std::make_unique<ScreenHost>();
        QVERIFY(host->show("AddTextDialog { mapTitle: \"Launch\" }"));
        QCOMPARE(textOf(QStringLiteral("addButton")), QStringLiteral("Add to Quillory"));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        host->type(QStringLiteral("mine"));
        QVERIFY(host->click(QStringLiteral("pasteButton")));
        QTRY_COMPARE(textOf(QStringLiteral("noteEditor")), QStringLiteral("mine\npasted"));
        QCOMPARE(textOf(QStringLiteral("wordCount")), QStringLiteral("2 words"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
QUILLORY_TEST_MAIN(TestNotesQuick)
#include "tst_notesquick.moc"

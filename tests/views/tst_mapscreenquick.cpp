/*
 * Opens MindMapDetailView in a ScreenHost, works it with clicks, shortcuts and typed text, and
 * compares the items it shows and the JSON its documents are stored in. One store serves the whole
 * run and is seeded once in initTestCase(), so what a test changes stays changed for the tests
 * after it. Tests that edit a document therefore save one of their own, or use up a fixture that
 * later tests do not need. Effects that arrive through the event loop are awaited with the QTRY
 * macros; plain checks are for what must already hold.
 */
#include "FileContents.h"
#include "ScreenHost.h"
#include "ScriptedServices.h"
#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "platform/files/DataFolder.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// The map screen driven by mouse and keys over the shared store on a data
// folder seeded from the fixtures, checking what reaches the document files.
namespace {

// These ids must match the fixture files. The first document is only looked at, the second is a
// built map with failed additions, and the third was never built; discarding changes the last two
// for good.
const QString idleId = QStringLiteral("5E2A7C10-3B4D-4E8F-9A61-2C7D8E9F0A11");
const QString failedId = QStringLiteral("6F3B8D21-4C5E-4F90-8B72-3D8E9F0A1B22");
const QString keptId = QStringLiteral("7A4C9E32-5D6F-4A01-9C83-4E9F0A1B2C33");

MindMapStore &store() {
    return MindMapStore::shared();
}

// The document as its file holds it.
MindMapDocument onDisk(const QString &id) {
    // A file that cannot be decoded yields a default document, so callers compare against default
    // values instead of dereferencing an empty optional.
    const auto document = DocumentCoding::decodeDocument(contents(store().documentPath(QUuid(id))));
    return document.value_or(MindMapDocument());
}

// A finished map whose only recording is already part of it, so the screen opens on the canvas
// with nothing to discard.
MindMapDocument builtDocument(const QString &title) {
    MindMapDocument d;
    d.title = title;
    Recording r;
    r.transcript = QStringLiteral("spoken");
    r.duration = 61;
    d.recordings = {r};
    d.nodes = {MapNode{QStringLiteral("root"), std::nullopt, title}};
    d.builtRecordingIds = QList<QUuid>{r.id};
    return d;
}

} // namespace

// The host and the two spies belong to one opened screen and are replaced by open(). The services
// and the shared store last for the whole run.
class TestMapScreenQuick : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, because the shared store is handed these services only
    // once.
    ScriptedServices services;
    std::unique_ptr<ScreenHost> host;
    std::unique_ptr<QSignalSpy> back;
    std::unique_ptr<QSignalSpy> addIdea;

    // Reports failure through its result so that callers can wrap it in QVERIFY, which ends the
    // test function itself; inside a helper the macro could only leave the helper. A second call
    // within a test gives a fresh screen.
    bool open(const QString &id) {
        host = std::make_unique<ScreenHost>();
        if (!host->show("MindMapDetailView {}", {{QStringLiteral("mapId"), id}}))
            return false;
        // The signals are looked up by name at run time, so a renamed signal shows up as an
        // invalid spy here and not as a compile error.
        back = std::make_unique<QSignalSpy>(host->root, SIGNAL(back()));
        addIdea = std::make_unique<QSignalSpy>(host->root, SIGNAL(addIdea()));
        return true;
    }
    // A missing item and an item without text both give an empty string. Comparing the result with
    // a text that is not empty therefore also proves that the item is there.
    QString textOf(const QString &name) {
        QQuickItem *item = host->find(name);
        return item ? item->property("text").toString() : QString();
    }
    // Both themes, for a person to look at.
    void screenshots(const QString &name) {
        // Each name yields two pictures, such as map-idle-vintage and map-idle-modern. The host
        // settles after each theme change so that the picture shows the new theme.
        for (AppTheme theme : {AppTheme::Vintage, AppTheme::Modern}) {
            store().appearance()->setAppTheme(theme);
            host->settle();
            host->screenshot(name + (theme == AppTheme::Modern ? QStringLiteral("-modern")
                                                               : QStringLiteral("-vintage")));
        }
        // The theme belongs to the shared store, so it is put back for the rest of the run.
        store().appearance()->setAppTheme(AppTheme::Vintage);
    }

private slots:
    void initTestCase() {
        // The fixtures go into the data folder before the store loads it.
        const QString maps = DataFolder::path() + QStringLiteral("/Maps");
        // QFile::copy() does not create folders, so the target has to exist first. It also refuses
        // to overwrite, which means a file left over under the same name fails the check in the
        // loop.
        QDir().mkpath(maps);
        const QDir fixtures(QStringLiteral(QUILLORY_FIXTURES "/mapscreen/Quillory/Maps"));
        for (const QString &name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files))
            QVERIFY(QFile::copy(fixtures.filePath(name), maps + QLatin1Char('/') + name));
        // Notes are written at once; transcriptions wait for the test.
        services.instantNote = ScriptedServices::noteFor;
        store().processing()->setProcessingServices(services.services());
        // Confirms that the three fixture documents were loaded before a test relies on their ids.
        QCOMPARE(store().maps().size(), 3);
    }
    // Drops the screen and its spies after each test, but leaves the documents in the store as the
    // test made them.
    void cleanup() {
        back.reset();
        addIdea.reset();
        host.reset();
    }

    // The view only emits back() and leaves the going to its owner. It is therefore still open for
    // the shortcut, which brings the count to two.
    void backByButtonAndShortcut() {
        QVERIFY(open(idleId));
        screenshots(QStringLiteral("map-idle"));
        QVERIFY(host->click(QStringLiteral("backButton")));
        QCOMPARE(back->count(), 1);
        host->key(Qt::Key_BracketLeft, Qt::ControlModifier);
        QCOMPARE(back->count(), 2);
    }

    // The picker switches between the canvas and the notes page, starting
    // on the map each time the screen is opened.
    void tabs() {
        QVERIFY(open(idleId));
        // The notes page is absent on the map tab, not just hidden from the test: the lookup by
        // name finds nothing until the tab is chosen.
        QVERIFY(!host->find(QStringLiteral("notesView")));
        QVERIFY(host->click(QStringLiteral("tabNotes")));
        QTRY_VERIFY(host->find(QStringLiteral("notesView")));
        screenshots(QStringLiteral("map-notes"));
        QVERIFY(host->click(QStringLiteral("tabMap")));
        QTRY_VERIFY(!host->find(QStringLiteral("notesView")));
        QVERIFY(host->click(QStringLiteral("tabNotes")));
        QTRY_VERIFY(host->find(QStringLiteral("notesView")));
        // The first screen was left on the notes tab just above, so a choice carried over to the
        // new screen would show here.
        QVERIFY(open(idleId));
        QVERIFY(!host->find(QStringLiteral("notesView")));
    }

    // A never-built document shows the placeholder on both tabs.
    void placeholderOnBothTabs() {
        // Needs the never-built fixture still in place, so this test has to stay ahead of the one
        // that discards it; Qt Test runs the slots in the order they are declared.
        QVERIFY(open(keptId));
        QVERIFY(host->find(QStringLiteral("placeholder")));
        QCOMPARE(textOf(QStringLiteral("placeholderText")), QStringLiteral("No mind map yet."));
        QVERIFY(host->find(QStringLiteral("placeholderNotes")));
        screenshots(QStringLiteral("map-kept"));
        QVERIFY(host->click(QStringLiteral("tabNotes")));
        // Lets the click take effect before checking that something is absent. Without it the
        // check could pass merely because the notes page had not appeared yet.
        host->settle();
        QVERIFY(host->find(QStringLiteral("placeholder")));
        QVERIFY(!host->find(QStringLiteral("notesView")));
    }

    void addNoteByButtonAndShortcut() {
        const MindMapDocument d = builtDocument(QStringLiteral("Add a note"));
        // Works on a document of its own, as the note filed here stays in the store.
        store().save(d);
        const QString id = DocumentCoding::uuidText(d.id);
        QVERIFY(open(id));
        QVERIFY(host->click(QStringLiteral("addNoteButton")));
        QTRY_VERIFY(host->find(QStringLiteral("noteEditor")));
        screenshots(QStringLiteral("add-note-to-map"));
        // Escape cancels; nothing is filed.
        host->key(Qt::Key_Escape);
        QTRY_VERIFY(!host->find(QStringLiteral("noteEditor")));
        QCOMPARE(onDisk(id).recordings.size(), 1);

        host->key(Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(host->find(QStringLiteral("noteEditor")));
        // The screen behind the dialog takes no shortcuts.
        host->key(Qt::Key_BracketLeft, Qt::ControlModifier);
        // A shortcut that got through to the screen would have been counted here.
        QCOMPARE(back->count(), 0);
        // Nothing is clicked first, so the editor must take the keyboard focus when the dialog
        // opens.
        host->type(QStringLiteral("Book the venue"));
        host->key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!host->find(QStringLiteral("noteEditor")));
        // Read once the dialog has gone, by which time the note has to be in the file.
        const MindMapDocument after = onDisk(id);
        QCOMPARE(after.recordings.size(), 2);
        QCOMPARE(after.recordings.last().transcript, QStringLiteral("Book the venue"));
        QCOMPARE(after.recordings.last().isText, std::optional<bool>(true));
    }

    // The button and the shortcut each send one request and nothing else changes on the screen, so
    // both can be tried in a row.
    void addRecordingAsksTheRootView() {
        QVERIFY(open(idleId));
        QVERIFY(host->click(QStringLiteral("addRecordingButton")));
        QCOMPARE(addIdea->count(), 1);
        host->key(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(addIdea->count(), 2);
    }

    void failedBannerAndDiscardOfAnAddition() {
        QVERIFY(open(failedId));
        QCOMPARE(textOf(QStringLiteral("retryButton")), QStringLiteral("Retry"));
        QVERIFY(host->find(QStringLiteral("settingsButton")));
        screenshots(QStringLiteral("map-failed"));
        QVERIFY(host->click(QStringLiteral("discardButton")));
        QTRY_VERIFY(host->find(QStringLiteral("discardHeading")));
        // Three of the fixture's four recordings are not yet part of the map, and the heading
        // counts spoken and typed ones apart: 2 + 1 = 3.
        QCOMPARE(textOf(QStringLiteral("discardHeading")),
                 QStringLiteral("Discard 2 recordings and 1 note?"));
        screenshots(QStringLiteral("map-discard"));
        // Escape cancels.
        host->key(Qt::Key_Escape);
        QTRY_VERIFY(!host->find(QStringLiteral("discardHeading")));
        // Cancelling leaves the four recordings in the file, so the second discard below starts
        // from the same document.
        QCOMPARE(onDisk(failedId).recordings.size(), 4);

        QVERIFY(host->click(QStringLiteral("discardButton")));
        QTRY_VERIFY(host->find(QStringLiteral("confirmDiscardButton")));
        QVERIFY(host->click(QStringLiteral("confirmDiscardButton")));
        QTRY_VERIFY(!host->find(QStringLiteral("discardHeading")));
        const MindMapDocument after = onDisk(failedId);
        // Four recordings less the three additions leave the one the map was built from.
        QCOMPARE(after.recordings.size(), 1);
        QCOMPARE(after.state, ProcessingState::idle());
        QVERIFY(!after.nodes.isEmpty());
        // The map survives the discard, so the screen must not ask to be left.
        QCOMPARE(back->count(), 0);
        QVERIFY(!host->find(QStringLiteral("banner")));
    }

    // Build queues the kept recording: the banner gives way to the progress
    // strip, and the add buttons and their shortcuts rest meanwhile.
    void buildShowsProgress() {
        // A never-built document holding one kept recording. The message in its failed state marks
        // it as waiting to be built, which gives the button its other label and leaves out the
        // settings button, unlike the failure in the test above.
        MindMapDocument d;
        Recording r;
        r.audioFileName = QStringLiteral("missing.m4a");
        r.duration = 12;
        d.recordings = {r};
        d.state = ProcessingState::failed(RecordingIntake::unbuiltRecordingMessage);
        store().save(d);
        const QString id = DocumentCoding::uuidText(d.id);
        QVERIFY(open(id));
        QCOMPARE(textOf(QStringLiteral("retryButton")), QStringLiteral("Build Quillory"));
        QVERIFY(!host->find(QStringLiteral("settingsButton")));
        QVERIFY(host->click(QStringLiteral("retryButton")));
        // Read from the file, so the new state must have been saved and not only shown. It lasts
        // because the scripted transcription does not finish by itself.
        QTRY_COMPARE(onDisk(id).state, ProcessingState::transcribing());
        QTRY_VERIFY(host->find(QStringLiteral("progressStrip")));
        screenshots(QStringLiteral("map-transcribing"));
        // The button stays in place while the document is processed and is only disabled.
        QVERIFY(!host->find(QStringLiteral("addNoteButton"))->isEnabled());
        host->key(Qt::Key_T, Qt::ControlModifier);
        host->key(Qt::Key_R, Qt::ControlModifier);
        // Gives both shortcuts time to act, so that the two checks below prove they were ignored
        // and not just slow.
        host->settle();
        QVERIFY(!host->find(QStringLiteral("noteEditor")));
        QCOMPARE(addIdea->count(), 0);
        // The tabs stay usable.
        QVERIFY(host->click(QStringLiteral("tabNotes")));
        QCOMPARE(textOf(QStringLiteral("placeholderText")),
                 QStringLiteral("Your mind map is on its way."));
        // Ends the waiting transcription, which returns the document to a failed state. Without it
        // the shared store would still be busy when the later tests run.
        store().processing()->cancelProcessing();
        QTRY_VERIFY(onDisk(id).state.isFailed());
    }

    // Uses up the never-built fixture: its file remains, now with a deletion time, and it is no
    // longer a live document.
    void discardOfANeverBuiltDocumentLeaves() {
        QVERIFY(open(keptId));
        QVERIFY(host->click(QStringLiteral("discardButton")));
        QTRY_VERIFY(host->find(QStringLiteral("confirmDiscardButton")));
        QCOMPARE(textOf(QStringLiteral("discardHeading")),
                 QStringLiteral("Discard this unfinished mind map?"));
        QVERIFY(host->click(QStringLiteral("confirmDiscardButton")));
        QTRY_COMPARE(back->count(), 1);
        QVERIFY(onDisk(keptId).deletedAt.has_value());
        // The document has left the live list: the screen draws nothing.
        QVERIFY(!host->find(QStringLiteral("screenStack")));
    }

    // Takes one document through three edits in a row, each starting from the title the one before
    // left on disk.
    void titleEditor() {
        const MindMapDocument d = builtDocument(QStringLiteral("Old name"));
        store().save(d);
        const QString id = DocumentCoding::uuidText(d.id);
        QVERIFY(open(id));
        // Escape abandons, though the field then loses its focus.
        QVERIFY(host->click(QStringLiteral("titleButton")));
        QTRY_VERIFY(host->find(QStringLiteral("titleField")));
        host->type(QStringLiteral("Abandoned"));
        host->key(Qt::Key_Escape);
        QTRY_VERIFY(host->find(QStringLiteral("titleButton")));
        QCOMPARE(onDisk(id).title, QStringLiteral("Old name"));
        QVERIFY(!onDisk(id).titleLocked.value_or(false));

        // Return saves the trimmed name and locks it.
        QVERIFY(host->click(QStringLiteral("titleButton")));
        QTRY_VERIFY(host->find(QStringLiteral("titleField")));
        // Selects the old title so that the typed text replaces it and is not added to it.
        host->key(Qt::Key_A, Qt::ControlModifier);
        host->type(QStringLiteral("  New name  "));
        host->key(Qt::Key_Return);
        QTRY_VERIFY(host->find(QStringLiteral("titleButton")));
        QCOMPARE(onDisk(id).title, QStringLiteral("New name"));
        QVERIFY(onDisk(id).titleLocked.value_or(false));

        // Leaving the field for another control saves too.
        QVERIFY(host->click(QStringLiteral("titleButton")));
        QTRY_VERIFY(host->find(QStringLiteral("titleField")));
        host->key(Qt::Key_A, Qt::ControlModifier);
        host->type(QStringLiteral("Third name"));
        // Clicking the tab moves the focus out of the field, and that alone has to save the title;
        // Return is not pressed here.
        QVERIFY(host->click(QStringLiteral("tabNotes")));
        QTRY_COMPARE(onDisk(id).title, QStringLiteral("Third name"));
    }
};

QUILLORY_TEST_MAIN(TestMapScreenQuick)
#include "tst_mapscreenquick.moc"
